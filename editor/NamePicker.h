#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QCompleter;
class QLineEdit;
class QStringListModel;
class TScenarioDocument;

// What a name typed into a record's field may stand for.
enum class TNameKind {
    Nation = 1,
    Alliance = 2,
    Zone = 4,
};
Q_DECLARE_FLAGS(TNameKinds, TNameKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TNameKinds)

// The existing name that `text` stands for among the kinds, letter case ignored (a name
// spelt exactly as typed comes first); a null text when it names nothing, or when no kind
// is given.
QString ExistingName(const TScenarioDocument &document, TNameKinds kinds, const QString &text);

// The message for a field whose text names nothing of the kinds, naming the field and
// quoting the text:   Target "Atlantis" names no nation or alliance
QString NameProblem(const QString &field, const QString &text, TNameKinds kinds);

// Offers the scenario's names in a text field: typing shows the names that contain the
// typed text, letter case ignored, and the field's arrow (or the Down key) opens the list
// of them all. The names follow the document after every change of the scenario.
class TNamePicker : public QObject
{
    Q_OBJECT
public:
    TNamePicker(TScenarioDocument &document, QLineEdit *field, TNameKinds kinds);

    TNameKinds Kinds() const { return m_kinds; }
    // Which names the field offers now (nothing for no kind: the field takes free text).
    void SetKinds(TNameKinds kinds);
    // The names offered, sorted without regard to letter case.
    QStringList Names() const;
    QCompleter *Completer() const { return m_completer; }
    // The field's arrow that opens the list; hidden while the field takes free text.
    QAction *ListAction() const { return m_listAction; }
    // Opens the list of the names that contain the field's text (all of them for no text).
    void ShowList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refresh();

    TScenarioDocument &m_document;
    QLineEdit *m_field;
    TNameKinds m_kinds;
    QStringListModel *m_model;
    QCompleter *m_completer;
    QAction *m_listAction;
};
