#pragma once

#include <QDialog>
#include <QStringList>

class QCompleter;
class QLineEdit;
class QStringListModel;

// Ctrl+F: a small box that completes zone and nation names as they are typed (letter case
// ignored, anywhere in the name). Choosing a name asks to show that zone or nation.
class TFindBox : public QDialog
{
    Q_OBJECT
public:
    explicit TFindBox(QWidget *parent = nullptr);

    // Nations are offered with " (nation)" after their name.
    void SetNames(const QStringList &zones, const QStringList &nations);
    // Clears the field and shows the box with the keyboard in it.
    void Open();
    // Finds the text as if it had been chosen; false when it names nothing.
    bool Choose(const QString &text);
    // The entry that Return goes to for a typed text: the name typed (letter case ignored),
    // else the first entry in list order that begins with it, else the first that contains
    // it; empty when none does.
    QString BestMatch(const QString &typed) const;

    QCompleter *Completer() const { return m_completer; }
    static QString NationEntry(const QString &name);

Q_SIGNALS:
    void ZoneChosen(const QString &name);
    void NationChosen(const QString &name);
    void NotFound(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Return: the best match of the text in the field, or NotFound.
    void ChooseBestMatch();

    QLineEdit *edtFind = nullptr;

    QCompleter *m_completer = nullptr;
    QStringListModel *m_model = nullptr;
    QStringList m_zones;
    QStringList m_nations;
};
