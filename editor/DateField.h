#pragma once

#include <QDateEdit>

// A date picker that takes a date typed in full, the way it reads: "09/01/1939", "9/1/1939"
// or the digits alone, "09011939". Typing starts in the part of the date under the cursor
// (the first part when the whole date is selected) and replaces it; a part filled moves on
// to the next, and a separator typed right after that move is taken as already typed. A day
// that the month has only in the year typed after it (02/29/1940) is kept.
class TDateField : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDateField(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The part of the date that the cursor stands in, or the first part the selection covers.
    int SectionIndexAtCursor() const;

    // Digits have been typed into the part shown selected; the next digit goes on with it.
    bool m_typing = false;
    // The last digit filled a part and moved on to the next.
    bool m_movedOn = false;
    // The digits typed into the part being typed, and the day typed in full.
    int m_typedSection = -1;
    QString m_typedDigits;
    int m_typedDay = 0;

    void StartTyping();
};
