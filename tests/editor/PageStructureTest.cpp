// The pages and dialogs know the scenario document and the prompt service, never each other
// nor the main window: this reads their sources and fails on such an include.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PageStructure, NoPageOrDialogIncludesAnotherOrTheMainWindow)
{
    const QDir editor(QStringLiteral(BRASK_SOURCE_DIR "/editor"));
    const QStringList files = editor.entryList({u"*Page.h"_s, u"*Page.cpp"_s, u"*Form.h"_s, u"*Form.cpp"_s}, QDir::Files);
    QStringList parts; // page and dialog units, by base name
    for (const QString &file : files) {
        const QString unit = file.section(u'.', 0, 0);
        if (unit != u"ScenarioEditorMainForm"_s && !parts.contains(unit))
            parts << unit;
    }
    ASSERT_GE(parts.size(), 9) << parts.join(u", "_s).toStdString(); // six pages, three dialogs
    const QRegularExpression include(uR"(^\s*#\s*include\s+"editor/([A-Za-z]+)\.h")"_s,
                                     QRegularExpression::MultilineOption);
    for (const QString &file : files) {
        const QString unit = file.section(u'.', 0, 0);
        if (!parts.contains(unit))
            continue;
        QFile source(editor.filePath(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString included = match.next().captured(1);
            EXPECT_FALSE(included == u"ScenarioEditorMainForm"_s || (included != unit && parts.contains(included)))
                << file.toStdString() << " includes " << included.toStdString();
        }
    }
}

} // namespace
