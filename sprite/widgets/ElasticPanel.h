#pragma once

#include <QFrame>
#include <QList>
#include <QString>

// One rectangle, as the elastic panel records a child's bounds.
struct TRectHolder
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
};

// A panel that remembers where its child controls were placed at design time and, whenever
// it is resized later, moves and resizes them in proportion to its design size.
//
// Build the panel at its design size (DTWidth x DTHeight), place the children, give each a
// unique object name, then call Loaded(). Children without a name are never moved. A child's integer property "Tag" of -1 keeps its
// height; edit controls (line edits, text edits, spin boxes) keep their heights unless
// ResizeEditHeights is set.
class TElasticPanel : public QFrame
{
    Q_OBJECT
public:
    struct TDesignRect
    {
        QString Name;
        TRectHolder Rect;
    };

    explicit TElasticPanel(QWidget *parent = nullptr);

    bool ElasticHorizontal() const { return m_elasticHorizontal; }
    void SetElasticHorizontal(bool value) { m_elasticHorizontal = value; }
    bool ElasticVertical() const { return m_elasticVertical; }
    void SetElasticVertical(bool value) { m_elasticVertical = value; }
    qint32 ScaleWidth() const { return m_scaleWidth; }
    qint32 ScaleHeight() const { return m_scaleHeight; }
    qint32 DTWidth() const { return m_dtWidth; }
    void SetDTWidth(qint32 value) { m_dtWidth = value; }
    qint32 DTHeight() const { return m_dtHeight; }
    void SetDTHeight(qint32 value) { m_dtHeight = value; }
    bool ResizeEditHeights() const { return m_resizeEditHeights; }
    void SetResizeEditHeights(bool value) { m_resizeEditHeights = value; }

    // While designing, size changes only record the design size.
    bool Designing() const { return m_designing; }
    void SetDesigning(bool value) { m_designing = value; }

    const QList<TDesignRect> &DesignRects() const { return m_designRects; }
    bool IsLoaded() const { return m_loaded; }

    // End of building the form: records every present child's bounds and the design size.
    void Loaded();
    // Places the recorded children for the panel's current size.
    void Rescale();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_elasticHorizontal = true;
    bool m_elasticVertical = true;
    qint32 m_scaleWidth = 0;
    qint32 m_scaleHeight = 0;
    bool m_loaded = false;
    QList<TDesignRect> m_designRects;
    qint32 m_dtWidth = 0;
    qint32 m_dtHeight = 0;
    bool m_resizeEditHeights = false;
    bool m_designing = false;
};
