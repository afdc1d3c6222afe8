#pragma once

#include <QImage>
#include <QLineEdit>
#include <QWidget>

class TButtonEdit;

// The small self-painted button at the right end of a TButtonEdit.
class TButtonEditButton : public QWidget
{
    Q_OBJECT
public:
    explicit TButtonEditButton(TButtonEdit *edit);

    TButtonEdit *Edit() const { return m_edit; }
    bool Pressed() const { return m_pressed; }
    bool PressedOutside() const { return m_pressedOutside; }

    // The mouse actions, also reached through the widget's events.
    void Click();
    void MouseDown();
    void MouseUp();
    void MouseLeave();
    void MouseEnter();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TButtonEdit *m_edit;
    bool m_pressed = false;
    bool m_pressedOutside = false;
};

// A one-line edit with a small button at its right end that fires OnButtonClick. The
// button covers the right end of the text area; the text area is not narrowed.
class TButtonEdit : public QLineEdit
{
    Q_OBJECT
public:
    // The edit's frame: the button's place is given inside it.
    static constexpr int FrameWidth = 2;

    explicit TButtonEdit(QWidget *parent = nullptr);

    // Two frames side by side: the left one shows while the edit is enabled, the right one
    // while it is disabled. Assigning copies the picture.
    const QImage &Glyph() const { return m_glyph; }
    void SetGlyph(const QImage &glyph);
    bool ButtonVisible() const { return m_buttonVisible; }
    void SetButtonVisible(bool value);
    TButtonEditButton *Button() const { return m_button; }
    // The button's rectangle inside the edit's frame.
    QRect ButtonClientRect() const;

    // An ellipsis glyph (enabled and disabled frames) for the editor's file fields.
    static QImage EllipsisGlyph();

Q_SIGNALS:
    void OnButtonClick(TButtonEdit *sender);
    // Declared for completeness; never fired.
    void OnReceivedNotify(TButtonEdit *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QImage m_glyph;
    TButtonEditButton *m_button;
    bool m_buttonVisible = true;
};
