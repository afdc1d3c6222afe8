// The pages and dialogs know the scenario document and the prompt service, never each other
// nor the main window: this reads their sources and fails on such an include. Their widgets are
// their own: no editor header shows a widget class's child controls as public members.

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

// The public pointer members (single or in an array) of the Qt classes declared in `text`
// (classes whose first base is a Qt class), as "Class::member".
QStringList PublicPointerMembers(const QString &text)
{
    static const QRegularExpression head(uR"(^class (\w+)\s*:\s*public Q\w+[^;]*$)"_s);
    static const QRegularExpression access(uR"(^\s*(public|protected|private|Q_SIGNALS|Q_SLOTS)\s*:)"_s);
    // A pointer, or an array of pointers, with no parameter list: a data member.
    static const QRegularExpression member(uR"(^\s+(?!using|friend|return|typedef)[\w:<>, ]*\*[\w:<>, *]*?)"
                                           uR"((\w+)\s*(\[\d+\])?\s*(=[^;()]*|\{\})?;)"_s);
    QStringList found;
    QString inClass;
    bool isPublic = false;
    for (const QString &line : text.split(u'\n')) {
        if (const auto match = head.match(line); match.hasMatch()) {
            inClass = match.captured(1);
            isPublic = false;
        } else if (line.startsWith(u"};"_s)) {
            inClass.clear();
        } else if (inClass.isEmpty()) {
            continue;
        } else if (const auto section = access.match(line); section.hasMatch()) {
            isPublic = section.captured(1) == u"public"_s;
        } else if (const auto field = member.match(line); isPublic && field.hasMatch()) {
            found << inClass + u"::"_s + field.captured(1);
        }
    }
    return found;
}

TEST(PageStructure, PublicMembersOfTheEditorsWidgetClassesAreFound)
{
    const QString header = uR"(
class TSample : public QWidget, public TPendingEdits
{
public:
    TSample(TScenarioDocument &document,
            QWidget *parent = nullptr);
    QLineEdit *edtName = nullptr;
    QLabel *statusPanels[4] = {};
    std::array<QSpinBox *, 13> SpinEdits{};
    QSpinBox *SpinEdit(int number) const { return SpinEdits.at(0); }
    TNation *SelectedNation() const;
private:
    QListWidget *lbItems = nullptr;
};
struct TButtons
{
    QPushButton *OK = nullptr;
};
)"_s;
    EXPECT_EQ(PublicPointerMembers(header),
              QStringList({u"TSample::edtName"_s, u"TSample::statusPanels"_s, u"TSample::SpinEdits"_s}));
}

TEST(PageStructure, NoEditorHeaderHasPublicWidgetMembers)
{
    const QDir editor(QStringLiteral(BRASK_SOURCE_DIR "/editor"));
    ASSERT_TRUE(editor.exists());
    for (const QString &folder : {u"."_s, u"tools"_s, u"commands"_s}) {
        const QDir dir(editor.filePath(folder));
        for (const QString &file : dir.entryList({u"*.h"_s}, QDir::Files)) {
            QFile source(dir.filePath(file));
            ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
            const QStringList members = PublicPointerMembers(QString::fromUtf8(source.readAll()));
            EXPECT_TRUE(members.isEmpty()) << file.toStdString() << ": " << members.join(u", "_s).toStdString();
        }
    }
}

} // namespace
