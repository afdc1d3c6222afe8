// Feeds random byte streams, cut into random chunks, to the session client's line splitter
// and message decoder, as a hostile server would send them.
#include "net/TesselConnection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class TFuzzConnection : public TTesselConnection
{
public:
    using TTesselConnection::ProcessReceived;
};

// Touches what the events hand over, so a bad object shows under the sanitizers.
qsizetype g_sink = 0;

void Touch(const std::shared_ptr<TTesselUser> &u)
{
    g_sink += u->Name.size() + u->Items.size() + u->Picture.width() * u->Picture.height()
              + u->Extra.size() + u->Number + u->PingHistory[4];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the chunk length; the rest is the stream.
    const size_t chunk = size_t(data[0] % 64) + 1;
    const QByteArrayView stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    TFuzzConnection conn;
    auto text = [](QObject *, const QString &t) { g_sink += t.size(); };
    auto from = [](QObject *, const QString &t, const QString &id) { g_sink += t.size() + id.size(); };
    auto user = [](QObject *, const std::shared_ptr<TTesselUser> &u) { Touch(u); };
    conn.OnAddSubject = text;
    conn.OnRemoveSubject = text;
    conn.OnJoinSubject = text;
    conn.OnLoginFailed = text;
    conn.OnServerError = text;
    conn.OnShout = text;
    conn.OnStringRead = text;
    conn.OnAddUser = user;
    conn.OnRemoveUser = user;
    conn.OnLoginSuccess = user;
    conn.OnUserInfo = user;
    conn.OnChatReceived = from;
    conn.OnDataReceived = from;
    conn.OnCustomMessage = from;
    conn.OnServerStatus = [](QObject *, const TTesselServerStats &s) { g_sink += s.Count1; };

    // The same stream through a splitter with a small limit, to reach its overlong paths.
    TLineSplitter small(16);
    for (qsizetype at = 0; at < stream.size(); at += qsizetype(chunk)) {
        const QByteArrayView piece = stream.sliced(at, std::min<qsizetype>(qsizetype(chunk), stream.size() - at));
        conn.ProcessReceived(piece);
        small.Append(piece);
        QByteArray line;
        for (TLineSplitter::TResult r; (r = small.Next(line)) != TLineSplitter::TResult::None;)
            if (r == TLineSplitter::TResult::Line && (line.size() > 16 || line.contains('\n')))
                std::abort();
        if (small.Pending() > 16 + qsizetype(chunk))
            std::abort();
    }
    for (const auto &u : conn.Users())
        Touch(u);
    if (conn.OwnUser())
        Touch(conn.OwnUser());
    return 0;
}
