#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// A see-through layer over the surface's window on which the active map tool draws its
// preview. It takes no mouse input and follows its parent's size.
class TMapToolOverlay : public QWidget
{
public:
    explicit TMapToolOverlay(QWidget *view);

    // Draws the preview, in the window's pixels.
    std::function<void(QPainter &painter)> OnPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
