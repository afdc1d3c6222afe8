#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

class QPainter;

// Draws a one-pixel line from `from` to `to`, the end point excluded, as the platform's
// line drawing does; consecutive calls join into a polyline without double pixels.
void DrawLineExcludingEnd(QPainter &painter, QPoint from, QPoint to, const QColor &color);

enum class TPanelBevel : quint8 { bvNone, bvLowered, bvRaised, bvSpace };
enum class TPanelBorderStyle : quint8 { bsNone, bsSingle };

// A light caption panel with an optional border and two bevels.
class TGraphicPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TGraphicPanel(QWidget *parent = nullptr);

    Qt::Alignment Alignment() const { return m_alignment; }
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    void SetAlignment(Qt::Alignment value);
    TPanelBevel BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TPanelBevel value);
    TPanelBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TPanelBorderStyle value);
    quint32 BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(quint32 value);
    QColor ColorHighlight() const { return m_colorHighlight; }
    void SetColorHighlight(const QColor &value);
    QColor ColorShadow() const { return m_colorShadow; }
    void SetColorShadow(const QColor &value);
    quint32 BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(quint32 value);
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &value);

    // Number of frame lines the border and bevels draw; the caption starts inside them.
    int FrameLineCount() const;
    // Top-left corner of the caption text.
    QPoint CaptionOrigin() const;

    QSize sizeHint() const override { return {185, 41}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Stores a changed value and repaints at once.
    template <class T>
    void Assign(T &member, const T &value);

    Qt::Alignment m_alignment = Qt::AlignLeft;
    TPanelBevel m_bevelInner = TPanelBevel::bvNone;
    TPanelBevel m_bevelOuter = TPanelBevel::bvRaised;
    TPanelBorderStyle m_borderStyle = TPanelBorderStyle::bsNone;
    quint32 m_borderWidth = 0;
    QColor m_colorHighlight;
    QColor m_colorShadow;
    quint32 m_bevelWidth = 1;
    QString m_caption;
    QColor m_color;
};
