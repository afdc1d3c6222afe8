/*
 * Checks TTesselConnection's line protocol, its limits and its closing behaviour, mostly against a
 * scripted server on the local machine. The fixture connects and turns each event into a log
 * string; a test then makes the server send lines, runs the event loop and compares the log with
 * what it expects. Exchange adds a marker line, so that a test knows when everything before it was
 * decoded. The tests after the fixture's set up their own connection, and the last one feeds bytes
 * straight into the decoder, so that it can delete the connection in the middle of decoding.
 */
#include "NetTestSupport.h"

#include "net/TesselConnection.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// A connection to a scripted server, with every event written to a log as
// "Event:argument:argument".
class TesselConnectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        conn.SetHost(u"127.0.0.1"_s);
        conn.SetPort(server.Port());
        // Each of these three factories makes a handler for one event signature. The handlers keep
        // only the pointer to the name, which stays valid because the names are string literals.
        auto text = [this](const char *name) {
            return [this, name](QObject *, const QString &t) { Log(name, {t}); };
        };
        auto user = [this](const char *name) {
            return [this, name](QObject *, const std::shared_ptr<TTesselUser> &u) { Log(name, {u->Name}); };
        };
        auto from = [this](const char *name) {
            return [this, name](QObject *, const QString &t, const QString &id) { Log(name, {t, id}); };
        };
        conn.OnAddSubject = text("AddSubject");
        conn.OnRemoveSubject = text("RemoveSubject");
        conn.OnJoinSubject = text("JoinSubject");
        conn.OnLoginFailed = text("LoginFailed");
        conn.OnServerError = text("ServerError");
        conn.OnShout = text("Shout");
        conn.OnAddUser = user("AddUser");
        conn.OnRemoveUser = user("RemoveUser");
        conn.OnLoginSuccess = user("LoginSuccess");
        conn.OnUserInfo = user("UserInfo");
        conn.OnChatReceived = from("Chat");
        conn.OnDataReceived = from("Data");
        conn.OnCustomMessage = [this](QObject *, const QString &type, const QString &t) { Log("Custom", {type, t}); };
        conn.OnBeginSubject = [this](QObject *) { Log("BeginSubject", {}); };
        conn.OnDisconnected = [this](QObject *) { Log("Disconnected", {}); };
        conn.OnServerStatus = [this](QObject *, const TTesselServerStats &s) {
            Log("ServerStatus", {QString::number(s.Count1)});
        };
        conn.SetActive(true);
        ASSERT_FALSE(conn.Active()); // reads active only once connected
        ASSERT_TRUE(WaitUntil([this] { return conn.Active(); }));
        // The client can see the connection before the server has accepted it; without this wait,
        // client 0 might not exist when a test first sends to it.
        ASSERT_TRUE(server.WaitForClients(1));
    }

    void Log(const char *event, const QStringList &args)
    {
        // An event without arguments is logged by its bare name: "Disconnected", but
        // "Custom:VOTE:yes|no".
        log.append(QString::fromLatin1(event) + (args.isEmpty() ? QString() : u':' + args.join(u':')));
    }

    // Sends `lines` and a closing marker line, and waits until the marker has been decoded;
    // returns the log entries made for `lines`.
    QStringList Exchange(const QString &lines)
    {
        const qsizetype before = log.size();
        // `lines` has to end with a line feed, or the marker would become part of its last line.
        // The wait also needs the fixture's OnShout handler to be in place.
        server.SendRaw(0, (lines + u"SHOUT|#end\n"_s).toUtf8());
        const bool arrived = WaitUntil([this] { return log.contains(u"Shout:#end"_s); });
        // An ASSERT cannot be used here, as it returns without a value and this function returns a
        // list.
        EXPECT_TRUE(arrived) << lines.toStdString();
        QStringList made = log.mid(before);
        made.removeAll(u"Shout:#end"_s);
        // The marker must leave the log too, or the next call would find it and return before its
        // own lines were decoded.
        log.removeAll(u"Shout:#end"_s);
        return made;
    }

    qsizetype ServerLines(const QString &line) const { return server.Received(0).count(line); }

    TScriptedServer server;
    TTesselConnection conn;
    QStringList log;
};

TEST_F(TesselConnectionTest, LinesAreDecodedWhenTheirLineFeedArrives)
{
    QStringList read;
    // Sees the whole line before it is split, while OnShout gets the first field only:
    // "SHOUT|b|ignored" is logged as "b".
    conn.OnStringRead = [&](QObject *, const QString &line) { read.append(line); };
    server.SendRaw(0, "SHOUT|a\nSHOUT|b|ignored\nSHOUT|hel");
    ASSERT_TRUE(WaitUntil([&] { return log.size() == 2; }));
    // Gives the unfinished "SHOUT|hel" time to be decoded by mistake.
    Spin(50);
    EXPECT_EQ(log, (QStringList{u"Shout:a"_s, u"Shout:b"_s}));
    server.SendRaw(0, "lo\r\n");
    ASSERT_TRUE(WaitUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log.last(), u"Shout:hello\r"); // a carriage return stays part of the line
    EXPECT_EQ(read, (QStringList{u"SHOUT|a"_s, u"SHOUT|b|ignored"_s, u"SHOUT|hello\r"_s}));
}

TEST_F(TesselConnectionTest, EachMessageRaisesItsEvent)
{
    struct TCase
    {
        QString Line;
        QStringList Events;
    };
    // The order matters: the REMOVESUBJECT lines act on the subject added before them. An empty
    // event list means that the line passes without any event, not even an error. Chat, data,
    // errors and custom messages keep later bars in their text, whereas a shout ends at the first
    // one. Removing a subject that is not in the list, such as Asia, still raises the event.
    const std::vector<TCase> cases{
        {u"LOGIN|DENIED|Bad password"_s, {u"LoginFailed:Bad password"_s}},
        {u"SEND|ann|CHAT|hi|there"_s, {u"Chat:hi|there:ann"_s}},
        {u"SEND|ann|DATA|ORDERS|ann|3|x~"_s, {u"Data:ORDERS|ann|3|x~:ann"_s}},
        {u"SEND|ann|WHISPER|psst"_s, {}},
        {u"SHOUT|all|but this"_s, {u"Shout:all"_s}},
        {u"ERROR|Subject full|try later"_s, {u"ServerError:Subject full|try later"_s}},
        {u"CUSTOM|VOTE|yes|no"_s, {u"Custom:VOTE:yes|no"_s}},
        {u"BEGINSUBJECT|whatever"_s, {u"BeginSubject"_s}},
        {u"SERVERSTATS|1`2`3`4`5`6`1.5`2"_s, {u"ServerStatus:3"_s}},
        {u"ADDSUBJECT|Europe"_s, {u"AddSubject:Europe"_s}},
        {u"REMOVESUBJECT|EUROPE"_s, {u"RemoveSubject:EUROPE"_s}},
        {u"REMOVESUBJECT|Asia"_s, {u"RemoveSubject:Asia"_s}},
        {u"shout|keywords have case"_s, {}},
        {u"NOSUCHTHING|x"_s, {}},
        {u"SHOUT"_s, {u"Shout:"_s}},
        {u""_s, {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Exchange(c.Line + u'\n'), c.Events) << c.Line.toStdString();
    EXPECT_TRUE(conn.Subjects().isEmpty()); // added, then removed without regard to case
    // The seventh field of the SERVERSTATS line; the event above logged the third.
    EXPECT_EQ(conn.ServerStats().Value1, 1.5);
    EXPECT_FALSE(conn.LoggedIn());
}

TEST_F(TesselConnectionTest, SubjectsListEndsAtTheFirstEmptyField)
{
    conn.OnAddSubject = nullptr;
    // Present beforehand to show that a SUBJECTS line replaces the list instead of adding to it.
    Exchange(u"ADDSUBJECT|old\n"_s);
    QStringList added;
    conn.OnAddSubject = [&](QObject *, const QString &s) { added.append(s); };
    Exchange(u"SUBJECTS|Poland|France||Norway|\n"_s);
    EXPECT_EQ(conn.Subjects(), (QStringList{u"Poland"_s, u"France"_s}));
    EXPECT_EQ(added, conn.Subjects());
    // Norway stood behind the empty field and was not taken, so it can be added now.
    Exchange(u"ADDSUBJECT|Norway\n"_s);
    EXPECT_EQ(conn.Subjects().last(), u"Norway");
}

TEST_F(TesselConnectionTest, PingIsAnsweredAndFillsThePingHistory)
{
    Exchange(u"JOINSUBJECT|room|"_s + UserRecord(u"alice"_s) + u'|' + UserRecord(u"bob"_s) + u'\n');
    // Three lines, three answers, whether or not they carry values. The fields are pairs of name
    // and ping: carol is not in the room and is passed over, and in the last line nothing behind
    // the empty field counts, so bob keeps 7 and not 99.
    Exchange(u"PING|\nPING|alice|12|carol|5|bob|7|\nPING|alice|13||bob|99\n"_s);
    ASSERT_TRUE(WaitUntil([&] { return ServerLines(u"PING|"_s) == 3; }));
    // The newest ping stands at the end and pushes the older ones forward.
    EXPECT_EQ(conn.FindUser(u"alice"_s)->PingHistory, (std::array<qint32, 5>{0, 0, 0, 12, 13}));
    EXPECT_EQ(conn.FindUser(u"bob"_s)->PingHistory, (std::array<qint32, 5>{0, 0, 0, 0, 7}));
}

TEST_F(TesselConnectionTest, OwnUserJoinsAsItselfAndOutlivesLeaving)
{
    EXPECT_EQ(Exchange(u"LOGIN|SUCCESS|"_s + UserRecord(u"me"_s) + u'\n'), QStringList{u"LoginSuccess:me"_s});
    ASSERT_TRUE(conn.LoggedIn());
    const std::shared_ptr<TTesselUser> me = conn.OwnUser();
    // The records from the server have an empty Info1, so this text survives only if the existing
    // object is kept and not refilled.
    me->Info1 = u"kept"_s;

    // The empty field between the bars ends the guest list, so ghost is not added.
    const QString join = u"JOINSUBJECT|room|"_s + UserRecord(u"other"_s) + u'|' + UserRecord(u"me"_s)
                         + u"||"_s + UserRecord(u"ghost"_s) + u'\n';
    EXPECT_EQ(Exchange(join), (QStringList{u"JoinSubject:room"_s, u"AddUser:other"_s, u"AddUser:me"_s}));
    EXPECT_EQ(conn.CurrentSubject(), u"room");
    ASSERT_EQ(conn.UserCount(), 2);
    EXPECT_EQ(conn.User(1), me);
    EXPECT_EQ(conn.User(1)->Info1, u"kept");

    // Takes the own user out of the guest list only; the object remains OwnUser() and is used
    // again when the user comes back as a guest.
    EXPECT_EQ(Exchange(u"REMOVEGUEST|me\n"_s), QStringList{u"RemoveUser:me"_s});
    EXPECT_EQ(conn.UserCount(), 1);
    EXPECT_EQ(Exchange(u"REMOVEGUEST|nobody\n"_s), QStringList());
    EXPECT_EQ(Exchange(u"ADDGUEST|room|"_s + UserRecord(u"me"_s) + u'\n'), QStringList{u"AddUser:me"_s});
    EXPECT_EQ(conn.User(1), me);

    // Entering another subject empties the guest list without a RemoveUser event for those who
    // were in it.
    EXPECT_EQ(Exchange(u"JOINSUBJECT|lobby\n"_s), QStringList{u"JoinSubject:lobby"_s});
    EXPECT_EQ(conn.UserCount(), 0);
    EXPECT_EQ(conn.OwnUser(), me);
    EXPECT_EQ(me->Info1, u"kept");
}

TEST_F(TesselConnectionTest, UserInfoRefreshesOnlyKnownUsers)
{
    Exchange(u"JOINSUBJECT|room|"_s + UserRecord(u"ann"_s) + u'\n');
    const auto ann = conn.FindUser(u"ann"_s);
    // A ping is not part of the record, so it shows whether the refresh keeps what the connection
    // learned elsewhere.
    ann->PushPing(5);
    EXPECT_EQ(Exchange(u"USERINFO|stranger^x^^^^^^^^^^1^^^\n"_s), QStringList());
    EXPECT_EQ(conn.UserCount(), 1);
    // The record's fields are parted by carets: the second is Info4, the fourth Info1, the twelfth
    // Number. The picture is width, height and pixels, so "1`1`255" is a single pixel.
    EXPECT_EQ(Exchange(u"USERINFO|ann^four^^one^^^^^^^^8^^1`1`255^\n"_s), QStringList{u"UserInfo:ann"_s});
    EXPECT_EQ(conn.FindUser(u"ann"_s), ann);
    EXPECT_EQ(ann->Info1, u"one");
    EXPECT_EQ(ann->Info4, u"four");
    EXPECT_EQ(ann->Number, 8);
    EXPECT_EQ(ann->Picture.size(), QSize(1, 1));
    EXPECT_EQ(ann->PingHistory.back(), 5);
}

TEST_F(TesselConnectionTest, BadFieldsAreReportedAndTheConnectionGoesOn)
{
    Exchange(u"SERVERSTATS|1`2`3`4`5`6`1`2\n"_s);
    log.clear();
    // The first three lines each hold text where a number belongs and lose the whole message. The
    // fourth loses only its picture, which is 5000 pixels on a side: the user is added all the
    // same, after the error.
    const QStringList made = Exchange(u"SERVERSTATS|1`x`3`4`5`6`1`2\nLOGIN|SUCCESS|n^^^^^^^^^^^NaN^^^\n"
                                      "PING|ann|fast|\nADDGUEST|room|big^^^^^^^^^^^0^^5000`5000`1^\n"_s);
    ASSERT_EQ(made.size(), 5) << made.join(u'\n').toStdString();
    EXPECT_TRUE(made[0].startsWith(u"ServerError:Bad SERVERSTATS message: "));
    EXPECT_TRUE(made[1].startsWith(u"ServerError:Bad LOGIN message: "));
    EXPECT_TRUE(made[2].startsWith(u"ServerError:Bad PING message: "));
    EXPECT_EQ(made[3], u"ServerError:Picture of user big larger than 4096 x 4096 pixels dropped");
    EXPECT_EQ(made[4], u"AddUser:big");
    EXPECT_TRUE(conn.FindUser(u"big"_s)->Picture.isNull());
    EXPECT_EQ(conn.ServerStats().Count1, 3);
    EXPECT_FALSE(conn.LoggedIn());
    // A login whose record cannot be read leaves no own user behind.
    EXPECT_EQ(conn.OwnUser(), nullptr);
    EXPECT_TRUE(conn.Active());
}

TEST_F(TesselConnectionTest, OverlongLineIsDroppedAndReported)
{
    // One byte over the longest line allowed. The line after it shows that decoding picks up again
    // at the next line feed.
    QByteArray flood(Tessel::MaxLineLength + 1, 'a');
    flood += "\nSHOUT|after\n";
    server.SendRaw(0, flood);
    ASSERT_TRUE(WaitUntil([&] { return log.contains(u"Shout:after"_s); }));
    EXPECT_EQ(log, (QStringList{u"ServerError:Received line longer than 1048576 bytes dropped"_s,
                                u"Shout:after"_s}));
    EXPECT_TRUE(conn.Active());
}

TEST_F(TesselConnectionTest, GuestsAndSubjectsBeyondTheirCapsAreDroppedAndReported)
{
    // Without these handlers the log holds only the errors and not an entry for each of the
    // accepted guests and subjects.
    conn.OnAddUser = nullptr;
    conn.OnAddSubject = nullptr;
    QString join = u"JOINSUBJECT|room"_s;
    // Numbering starts at 0, so u1024 is the first guest over the cap. The two names after it
    // bring no further errors: a list reports once, naming the first entry it drops.
    for (qsizetype i = 0; i < Tessel::MaxUsers + 3; ++i)
        join += u'|' + UserRecord(u"u"_s + QString::number(i));
    QString subjects = u"SUBJECTS"_s;
    for (qsizetype i = 0; i < Tessel::MaxSubjects + 3; ++i)
        subjects += u"|s"_s + QString::number(i);
    const QStringList made = Exchange(join + u"\nADDGUEST|room|"_s + UserRecord(u"late"_s) + u'\n'
                                      + subjects + u"\nADDSUBJECT|one more\n"_s);
    EXPECT_EQ(made, (QStringList{u"JoinSubject:room"_s, u"ServerError:More than 1024 guests: u1024 dropped"_s,
                                 u"ServerError:More than 1024 guests: late dropped"_s,
                                 u"ServerError:More than 16384 subjects: s16384 dropped"_s,
                                 u"ServerError:More than 16384 subjects: one more dropped"_s}));
    EXPECT_EQ(conn.UserCount(), Tessel::MaxUsers);
    EXPECT_EQ(conn.Subjects().size(), Tessel::MaxSubjects);
    EXPECT_TRUE(conn.Active());
}

TEST_F(TesselConnectionTest, AnOutboxThatIsNotTakenClosesTheConnection)
{
    server.StopReading(0);
    const QString big(1024 * 1024, u'x');
    int sent = 0;
    // The limit of 64 lines ends the loop if the connection never closes. The loop itself runs no
    // events, so it is Send that must notice the full outbox and close.
    for (; sent < 64 && conn.Active(); ++sent)
        conn.Send(big);
    EXPECT_FALSE(conn.Active());
    EXPECT_GT(sent, 16); // the socket and the system took what they could first
    // The reason is reported first, then the end of the session.
    EXPECT_EQ(log, (QStringList{u"ServerError:Outgoing lines are not taken: connection closed"_s,
                                u"Disconnected"_s}));
    EXPECT_TRUE(conn.Outbox().isEmpty());
}

TEST_F(TesselConnectionTest, ABurstOfLinesToAServerThatReadsKeepsTheConnection)
{
    // More than the Outbox cap in one go, before the sender's first flush.
    constexpr int Lines = 20;
    // Each line stays just under the line cap and has a letter of its own, 'a' to 't', so that the
    // last one can be recognised on arrival.
    for (int i = 0; i < Lines; ++i)
        conn.Send(QString(1024 * 1024 - 4, QChar(u'a' + i)));
    EXPECT_TRUE(conn.Active());
    ASSERT_TRUE(WaitUntil([&] { return server.Received(0).size() == Lines; }, 20000))
        << server.Received(0).size();
    EXPECT_TRUE(server.Received(0).last().startsWith(QChar(u'a' + Lines - 1)));
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').left(200).toStdString();
}

TEST_F(TesselConnectionTest, DisconnectingFromAServerThatDoesNotReadAbortsAfterAGracePeriod)
{
    server.StopReading(0);
    const QString big(1024 * 1024, u'x');
    for (int i = 0; i < 12; ++i) {
        conn.Send(big);
        Spin(60); // the sender hands what it can to the socket
    }
    conn.SetActive(false);
    // Reads inactive at once, although the socket is still busy with the rest of its data.
    EXPECT_FALSE(conn.Active());
    Spin(300);
    // The closing socket is a child object of the connection, which lets the test watch it without
    // access to private members.
    const QList<QTcpSocket *> closing = conn.findChildren<QTcpSocket *>();
    ASSERT_EQ(closing.size(), 1); // still trying to send
    ASSERT_GT(closing.first()->bytesToWrite(), 0);
    QElapsedTimer timer;
    timer.start();
    // Waits well beyond the grace period, so that a late end shows up as a measured time in the
    // next check and not just as a timeout.
    ASSERT_TRUE(WaitUntil([&] { return conn.findChildren<QTcpSocket *>().isEmpty(); }, 3 * Tessel::DisconnectGraceMs));
    EXPECT_LT(timer.elapsed(), Tessel::DisconnectGraceMs + 1000);
    // Closing by the application raises no event, even when unsent data is lost.
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(TesselConnectionTest, SubjectsAndGuestsAreCappedInMemory)
{
    conn.OnAddSubject = nullptr;
    conn.OnRemoveSubject = nullptr;
    conn.OnAddUser = nullptr;
    // Subjects: 512 Ki characters each, 1 MiB of memory; eight do not fit in the cap.
    auto subject = [](int i) { return QString(512 * 1024, QChar(u'a' + i)); };
    QString lines;
    for (int i = 0; i < 9; ++i)
        lines += u"ADDSUBJECT|"_s + subject(i) + u'\n';
    // Subjects 0 to 6 are kept, 7 and 8 are refused. The error quotes only the first 64 characters
    // of each.
    QStringList made = Exchange(lines);
    const QString over = u"ServerError:Subjects over 8388608 bytes: "_s;
    EXPECT_EQ(made, (QStringList{over + subject(7).left(64) + u" dropped"_s, over + subject(8).left(64) + u" dropped"_s}));
    EXPECT_EQ(conn.Subjects().size(), 7);
    // Removing one makes room again; a new list starts from nothing.
    EXPECT_EQ(Exchange(u"REMOVESUBJECT|"_s + subject(0) + u"\nADDSUBJECT|"_s + subject(8) + u'\n'), QStringList());
    EXPECT_EQ(conn.Subjects().size(), 7);
    EXPECT_EQ(Exchange(u"SUBJECTS|x|y\nADDSUBJECT|"_s + subject(1) + u'\n'), QStringList());
    EXPECT_EQ(conn.Subjects().size(), 3);

    // Guests: each with a picture of 512 KiB.
    QString picture = u"512`256"_s;
    // 131072 pixels at two characters each make a line of about 256 Ki characters, well within the
    // line cap, so that only the memory cap can act.
    for (int i = 0; i < 512 * 256; ++i)
        picture += u"`7"_s;
    auto guest = [&](int i) {
        TTesselUser user;
        // Names padded to three digits, g000 to g129, make all records equally large, so the
        // division below gives the exact number that fits.
        user.Name = u"g%1"_s.arg(i, 3, 10, QChar(u'0'));
        QString record = user.Encode();
        // A user without a picture encodes it as "0`0"; the large one is put in its place.
        record.replace(u"^0`0^"_s, u'^' + picture + u'^');
        return record;
    };
    TTesselUser sample;
    ASSERT_FALSE(sample.Decode(guest(0)).PictureTooHeavy);
    ASSERT_EQ(sample.Picture.size(), QSize(512, 256));
    // 64 MiB holds at most 128 pictures of 512 KiB, so the 130 guests sent are enough to pass the
    // cap.
    const qint64 fit = Tessel::MaxUserBytes / sample.MemoryBytes();
    constexpr int Sent = 130;
    ASSERT_LT(fit, Sent);
    lines.clear();
    for (int i = 0; i < Sent; ++i)
        lines += u"ADDGUEST|room|"_s + guest(i) + u'\n';
    made = Exchange(lines);
    EXPECT_EQ(conn.UserCount(), fit);
    ASSERT_EQ(made.size(), Sent - fit);
    // Guests are numbered from 0, so the first one dropped bears the number of those that fit.
    EXPECT_EQ(made.first(), u"ServerError:Guests over 67108864 bytes: g%1 dropped"_s.arg(fit));
    // A refreshed record that would take the guests over the cap is dropped too.
    TTesselUser bigger;
    bigger.Decode(guest(0));
    // 300 Ki characters take 600 KiB, more than the room left over, which is less than one whole
    // guest.
    bigger.Info1 = QString(300 * 1024, u'i');
    ASSERT_GT(2 * bigger.Info1.size(), Tessel::MaxUserBytes - fit * sample.MemoryBytes());
    EXPECT_EQ(Exchange(u"USERINFO|"_s + bigger.Encode() + u'\n'),
              QStringList{u"ServerError:Guests over 67108864 bytes: g000 dropped"_s});
    // The refused refresh must leave the old record as it was.
    EXPECT_TRUE(conn.FindUser(u"g000"_s)->Info1.isEmpty());
    EXPECT_TRUE(conn.Active());
}

TEST_F(TesselConnectionTest, APictureOverTheByteCapIsDropped)
{
    // 307200 pixels of four bytes make 1228800 bytes, over the cap of 1048576. As text they are
    // only about 614400 characters, so the line itself is accepted.
    QString picture = u"1024`300"_s; // within the side cap, 1.2 MB of image
    for (int i = 0; i < 1024 * 300; ++i)
        picture += u"`1"_s;
    const QStringList made = Exchange(u"ADDGUEST|room|wide^^^^^^^^^^^0^^"_s + picture + u"^x\n"_s);
    EXPECT_EQ(made, (QStringList{u"ServerError:Picture of user wide larger than 1048576 bytes dropped"_s,
                                 u"AddUser:wide"_s}));
    EXPECT_TRUE(conn.FindUser(u"wide"_s)->Picture.isNull());
    // The field behind the dropped picture is still read.
    EXPECT_EQ(conn.FindUser(u"wide"_s)->Extra, u"x");
}

TEST_F(TesselConnectionTest, EncryptionHooksRewriteEveryLine)
{
    // The hook gets the finished line without its line feed: SendData("x") arrives as the reverse
    // of "SEND|DATA|x".
    conn.OnEncryptString = [](QObject *, QString &s) { std::reverse(s.begin(), s.end()); };
    // Runs before the keyword is looked at, otherwise "XSHOUT" would match nothing.
    conn.OnDecryptString = [](QObject *, QString &s) { s.remove(0, 1); };
    conn.Send(u"cba"_s);
    conn.SendData(u"x"_s);
    ASSERT_TRUE(WaitUntil([&] { return server.Received(0).size() == 2; }));
    EXPECT_EQ(server.Received(0), (QStringList{u"abc"_s, u"x|ATAD|DNES"_s}));
    server.SendRaw(0, "XSHOUT|plain\n");
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }));
    EXPECT_EQ(log.first(), u"Shout:plain");
}

TEST_F(TesselConnectionTest, ClosingFlushesTheOutboxAndThenSendsAndReceivesNothing)
{
    conn.Send(u"LAST|words"_s);
    conn.SetActive(false); // before the sender's first flush
    EXPECT_FALSE(conn.Active());
    EXPECT_FALSE(conn.LoggedIn());
    // The connection is already closed, so this line must not join the outbox, while the one
    // queued earlier is still delivered.
    conn.Send(u"TOO|late"_s);
    EXPECT_TRUE(conn.Outbox().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return ServerLines(u"LAST|words"_s) == 1; }));
    server.SendRaw(0, "SHOUT|unheard\n");
    Spin(100);
    EXPECT_EQ(server.Received(0), QStringList{u"LAST|words"_s});
    EXPECT_TRUE(log.isEmpty()); // no OnDisconnected when the application closes
}

TEST_F(TesselConnectionTest, LinesAfterAHandlerClosesAreNotDecoded)
{
    conn.OnShout = [&](QObject *, const QString &t) {
        log.append(t);
        conn.SetActive(false);
    };
    server.SendRaw(0, "SHOUT|1\nSHOUT|2\nSHOUT|3\n");
    ASSERT_TRUE(WaitUntil([&] { return !log.isEmpty(); }));
    Spin(50);
    EXPECT_EQ(log, QStringList{u"1"_s});
}

TEST_F(TesselConnectionTest, ServerClosingEndsTheSession)
{
    Exchange(u"LOGIN|SUCCESS|"_s + UserRecord(u"me"_s) + u"\nJOINSUBJECT|room|"_s + UserRecord(u"a"_s) + u'\n');
    ASSERT_EQ(conn.UserCount(), 1);
    // Drops the login and join events, so that only those caused by the closing remain.
    log.clear();
    server.CloseClient(0);
    ASSERT_TRUE(WaitUntil([&] { return !conn.Active(); }));
    EXPECT_EQ(log, QStringList{u"Disconnected"_s});
    // The guests go without RemoveUser events; the log holds Disconnected alone.
    EXPECT_EQ(conn.UserCount(), 0);
    EXPECT_FALSE(conn.LoggedIn());
    ASSERT_NE(conn.OwnUser(), nullptr); // kept until the next login
}

TEST_F(TesselConnectionTest, HostAndPortAreFixedWhileConnected)
{
    // All three setters are ignored while connected; the old values must still be there.
    conn.SetHost(u"elsewhere.invalid"_s);
    conn.SetPort(1);
    conn.SetSubjectCode(u"code"_s);
    EXPECT_EQ(conn.Host(), u"127.0.0.1");
    EXPECT_EQ(conn.Port(), server.Port());
    EXPECT_TRUE(conn.SubjectCode().isEmpty());
}

TEST(TesselConnection, SendWhileInactiveDoesNothing)
{
    EnsureApp();
    TTesselConnection conn;
    bool encrypted = false;
    // Serves as a probe: if the hook is not called, Send returned before it worked on the line.
    conn.OnEncryptString = [&](QObject *, QString &) { encrypted = true; };
    conn.Send(u"PING|"_s);
    conn.SendData(u"x"_s);
    EXPECT_TRUE(conn.Outbox().isEmpty());
    EXPECT_FALSE(encrypted);
    conn.SetHost(u"127.0.0.1"_s);
    EXPECT_EQ(conn.Host(), u"127.0.0.1");
}

TEST(TesselConnection, RefusedConnectionIsReportedWithItsErrorCode)
{
    EnsureApp();
    quint16 port;
    {
        // Listening and closing again gives a port number on which nothing listens any more, so
        // the connection is refused.
        TScriptedServer closed;
        port = closed.Port();
        closed.StopListening();
    }
    TTesselConnection conn;
    QStringList errors, boxes;
    conn.OnServerError = [&](QObject *, const QString &t) { errors.append(t); };
    // Catches the text that would otherwise go to a message box.
    const Tessel::TMessageBoxHook previous = Tessel::SetMessageBoxHook([&](const QString &t) { boxes.append(t); });
    bool connected = false;
    conn.OnConnected = [&](QObject *) { connected = true; };
    conn.SetHost(u"127.0.0.1"_s);
    conn.SetPort(port);
    conn.SetActive(true);
    const bool reported = WaitUntil([&] { return !errors.isEmpty(); });
    // Restored before the ASSERT, which may leave the test early: the hook refers to the local
    // `boxes` and must not outlive it.
    Tessel::SetMessageBoxHook(previous);
    ASSERT_TRUE(reported);
    // The system's number for a refused connection, in a message box and to the application.
    EXPECT_EQ(errors, QStringList{u"Error Code %1"_s.arg(ECONNREFUSED)});
    EXPECT_EQ(boxes, errors);
    EXPECT_FALSE(conn.Active());
    EXPECT_FALSE(conn.Connecting());
    EXPECT_FALSE(connected);
}

TEST(TesselConnection, DestroyingAnActiveConnectionEndsItsSenderAtOnce)
{
    TScriptedServer server;
    auto conn = std::make_unique<TTesselConnection>();
    conn->SetHost(u"127.0.0.1"_s);
    conn->SetPort(server.Port());
    bool disconnected = false;
    conn->OnDisconnected = [&](QObject *) { disconnected = true; };
    conn->SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return conn->Active(); }));
    // Leaves a line waiting, so that the connection is destroyed while its sender still has work.
    conn->Send(u"queued"_s);
    QElapsedTimer timer;
    timer.start();
    conn.reset();
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_FALSE(disconnected);
    Spin(100); // late socket events find nothing to call
}

// A connection fed directly with received bytes.
class TFedConnection : public TTesselConnection
{
public:
    using TTesselConnection::ProcessReceived;
};

// The application may delete the connection in any of its events: decoding then stops
// without touching the deleted connection, and no further event fires.
TEST(TesselConnection, DeletingTheConnectionInsideItsOwnEventsStopsDecoding)
{
    EnsureApp();
    const QString users = UserRecord(u"u1"_s) + u'|' + UserRecord(u"u2"_s) + u'|' + UserRecord(u"u3"_s);
    const QString bigPicture = u"big^^^^^^^^^^^0^^5000`5000`1^"_s;
    struct TCase
    {
        const char *Event;
        QString Setup; // decoded before the handler deletes
        QString Lines;
    };
    // Event names the event in which the connection is deleted. Where the message allows it, more
    // entries follow the one that raises the event, so that decoding which went on would raise
    // further events.
    const TCase cases[] = {
        {"AddSubject", {}, u"SUBJECTS|a|b|c"_s},
        {"JoinSubject", {}, u"JOINSUBJECT|room|"_s + users},
        {"AddUser", {}, u"JOINSUBJECT|room|"_s + users},
        {"RemoveUser", u"JOINSUBJECT|room|"_s + users, u"REMOVEGUEST|u2"_s},
        {"ServerError", {}, u"JOINSUBJECT|room|"_s + bigPicture + u'|' + users},
        {"ServerError", {}, u"ADDGUEST|room|"_s + bigPicture},
        {"ServerError", {}, u"LOGIN|SUCCESS|"_s + bigPicture},
        {"ServerError", {}, u"USERINFO|"_s + bigPicture},
        {"RemoveSubject", u"SUBJECTS|a|b"_s, u"REMOVESUBJECT|a"_s},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Event + (u" "_s + c.Lines.left(40)).toStdString());
        // A plain pointer, because the handler deletes the connection itself and sets this to null
        // as proof.
        auto *conn = new TFedConnection;
        QStringList events;
        bool armed = false;
        auto fire = [&](const char *event, const QString &arg) {
            events.append(QString::fromLatin1(event) + u':' + arg);
            // Disarmed before the delete, so an event raised during destruction could not delete
            // again. `fire` belongs to the test and not to the connection, so it may carry on
            // after the delete.
            if (armed && qstrcmp(event, c.Event) == 0) {
                armed = false;
                delete conn;
                conn = nullptr;
            }
        };
        conn->OnAddSubject = [&](QObject *, const QString &t) { fire("AddSubject", t); };
        conn->OnRemoveSubject = [&](QObject *, const QString &t) { fire("RemoveSubject", t); };
        conn->OnJoinSubject = [&](QObject *, const QString &t) { fire("JoinSubject", t); };
        conn->OnServerError = [&](QObject *, const QString &t) { fire("ServerError", t.left(20)); };
        conn->OnShout = [&](QObject *, const QString &t) { fire("Shout", t); };
        auto user = [&](const char *event) {
            return [&fire, event](QObject *, const std::shared_ptr<TTesselUser> &u) { fire(event, u->Name); };
        };
        conn->OnAddUser = user("AddUser");
        conn->OnRemoveUser = user("RemoveUser");
        conn->OnLoginSuccess = user("LoginSuccess");
        conn->OnUserInfo = user("UserInfo");
        if (!c.Setup.isEmpty())
            conn->ProcessReceived((c.Setup + u'\n').toUtf8());
        // USERINFO works only on users already in the list, so big has to be a guest first.
        if (c.Lines.startsWith(u"USERINFO"))
            conn->ProcessReceived((u"ADDGUEST|room|"_s + UserRecord(u"big"_s) + u'\n').toUtf8());
        events.clear();
        armed = true;
        // The shout would be logged last if decoding went on after the delete.
        conn->ProcessReceived((c.Lines + u"\nSHOUT|after\n"_s).toUtf8());
        EXPECT_EQ(conn, nullptr);
        ASSERT_FALSE(events.isEmpty());
        EXPECT_TRUE(events.last().startsWith(QString::fromLatin1(c.Event))) << events.join(u' ').toStdString();
        EXPECT_EQ(events.filter(QString::fromLatin1(c.Event)).size(), 1) << events.join(u' ').toStdString();
        // Null by now if the handler ran; otherwise this frees the connection.
        delete conn;
    }
}

} // namespace
