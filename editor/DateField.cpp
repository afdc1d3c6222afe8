#include "editor/DateField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

TDateField::TDateField(QWidget *parent) : QDateEdit(parent) {}

int TDateField::SectionIndexAtCursor() const
{
    const QLineEdit *edit = lineEdit();
    const int position = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    // The parts are numbers between separators: the separators before a position count
    // the parts before it.
    const QString text = edit->text().left(position);
    int index = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isDigit() && (i == 0 || text[i - 1].isDigit()))
            ++index;
    return qBound(0, index, sectionCount() - 1);
}

void TDateField::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    const bool digit = plain && typed.size() == 1 && typed[0].isDigit();
    const bool separator = plain && typed.size() == 1 && (typed[0] == u'/' || typed[0] == u'.' || typed[0] == u'-');
    if (separator && m_movedOn) {
        // The part before it was full and typing has moved on already.
        m_movedOn = false;
        event->accept();
        return;
    }
    m_movedOn = false;
    if (!digit) {
        m_typing = separator;
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (!m_typing) {
        // A fresh date: the digit replaces the whole part it is typed into.
        StartTyping();
        setSelectedSection(sectionAt(SectionIndexAtCursor()));
        m_typing = true;
    }
    const int before = currentSectionIndex();
    if (before != m_typedSection) {
        m_typedSection = before;
        m_typedDigits.clear();
    }
    m_typedDigits += typed;
    const Section section = sectionAt(before);
    if (section == DaySection)
        m_typedDay = m_typedDigits.toInt();
    QDateEdit::keyPressEvent(event);
    m_movedOn = currentSectionIndex() != before;
    // The picker keeps the day within the month of the year shown while the year is typed
    // (29 becomes 28 in February 1950); once the year is complete the day typed is restored.
    if (section == YearSection && m_typedDigits.size() == 4 && m_typedDay > 0 && date().day() != m_typedDay) {
        const QDate typedDate(date().year(), date().month(), m_typedDay);
        if (typedDate.isValid() && typedDate >= minimumDate() && typedDate <= maximumDate()) {
            const int cursor = lineEdit()->cursorPosition();
            setDate(typedDate);
            lineEdit()->setCursorPosition(cursor);
        }
    }
}

void TDateField::StartTyping()
{
    m_typedSection = -1;
    m_typedDigits.clear();
    m_typedDay = 0;
}

void TDateField::focusInEvent(QFocusEvent *event)
{
    m_typing = false;
    StartTyping();
    m_movedOn = false;
    QDateEdit::focusInEvent(event);
    // Coming back with Shift+Tab selects the first part too: a date is typed from its start.
    if (event->reason() == Qt::BacktabFocusReason)
        setSelectedSection(sectionAt(0));
}

void TDateField::mousePressEvent(QMouseEvent *event)
{
    m_typing = false;
    StartTyping();
    m_movedOn = false;
    QDateEdit::mousePressEvent(event);
}
