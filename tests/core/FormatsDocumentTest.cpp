// The formats reference in docs/ is what the generator makes from its template today, so its
// examples never drift from the encoders and readers.
#include "model/text/Errors.h"
#include "tools/formats/FormatsDocument.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty string when the file cannot be opened, so a caller that needs the content has to
// check for that. The bytes are read without line ending conversion.
QString ReadFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

TEST(FormatsDocument, TheCommittedReferenceIsUpToDate)
{
    const QString source = QStringLiteral(BRASK_SOURCE_DIR);
    const QString templateText = ReadFile(source + u"/tools/formats/FORMATS.template.md"_s);
    // Stops here if the template could not be read, because the comparison below would then report
    // a misleading difference.
    ASSERT_FALSE(templateText.isEmpty());
    const QString made = FormatsDocument(templateText);
    const QString committed = ReadFile(source + u"/docs/FORMATS.md"_s);
    if (made != committed) {
        const QStringList a = made.split(u'\n');
        const QStringList b = committed.split(u'\n');
        // Finds the first line that differs. If one text is just the beginning of the other, the
        // loop stops at the end of the shorter one, and value() then gives an empty string instead
        // of reading out of range.
        qsizetype line = 0;
        while (line < a.size() && line < b.size() && a[line] == b[line])
            ++line;
        ADD_FAILURE() << "docs/FORMATS.md differs from what the program makes, first at line " << line + 1
                      << ":\n  made:      " << a.value(line).toStdString() << "\n  committed: " << b.value(line).toStdString()
                      << "\nRegenerate it from the source folder with\n"
                         "  build/tools/brask-formats tools/formats/FORMATS.template.md docs/FORMATS.md";
    }
}

TEST(FormatsDocument, EveryPlaceholderIsFilledAndAnUnknownOneIsRefused)
{
    // A placeholder counts only when it stands alone on its line, where it becomes a fenced block.
    // The same word within a sentence stays as it is.
    const QString made = FormatsDocument(u"# Title\n@@zone-example@@\ntext @@zone-example@@ stays\n"_s);
    EXPECT_TRUE(made.startsWith(u"# Title\n```\nZone=Westmark;"_s)) << made.toStdString();
    EXPECT_TRUE(made.endsWith(u"```\ntext @@zone-example@@ stays\n"_s)) << made.toStdString();
    try {
        FormatsDocument(u"# Title\n\n@@no-such-block@@\n"_s);
        ADD_FAILURE() << "an unknown block was accepted";
    } catch (const EBraskError &e) {
        EXPECT_EQ(e.Message(), u"Template line 3: there is no block \"no-such-block\""_s);
    }
    // No placeholder of the template is left for a reader to see.
    const QString document = FormatsDocument(ReadFile(QStringLiteral(BRASK_SOURCE_DIR "/tools/formats/FORMATS.template.md")));
    for (const QString &line : document.split(u'\n'))
        EXPECT_FALSE(line.startsWith(u"@@"_s)) << line.toStdString();
}

} // namespace
