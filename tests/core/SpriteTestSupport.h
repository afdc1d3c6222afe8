#pragma once

#include "sprite/DIBCanvas.h"
#include "sprite/Sprite.h"

#include <QString>
#include <QStringList>

// A rectangular sprite that fills its window rectangle with one colour and records what
// happens to it.
class TBoxSprite : public TSprite
{
public:
    TBoxSprite(QString name, int w, int h, QStringList *log = nullptr, quint16 color = 1)
        : Name(std::move(name)), W(w), H(h), Color(color), Log(log)
    {
    }
    ~TBoxSprite() override
    {
        if (Log)
            Log->append(QStringLiteral("free ") + Name);
    }
    void GetBounds(TRect &rect) const override
    {
        const QPoint p = GetPosition();
        rect = {p.x(), p.y(), p.x() + W - 1, p.y() + H - 1};
    }
    void Move() override
    {
        ++Moves;
        TSprite::Move();
    }
    void Render(OffscreenCanvas *, TDIBCanvas *dib) override
    {
        if (Log)
            Log->append(QStringLiteral("draw ") + Name);
        const TRect r = ScreenRect();
        dib->BrushColor = Color;
        dib->FillRect({r.Left, r.Top, r.Right + 1, r.Bottom + 1});
    }

    QString Name;
    int W, H;
    quint16 Color;
    QStringList *Log;
    int Moves = 0;
};
