#pragma once

#include <QListWidgetItem>

// A list entry whose tooltip is its own text, which a narrow list may cut. The tooltip is
// answered from the text rather than stored beside it, so a long list holds each text once
// and no tooltip can fall behind its text.
class TTextTipItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;

    QVariant data(int role) const override
    {
        return QListWidgetItem::data(role == Qt::ToolTipRole ? int(Qt::DisplayRole) : role);
    }
    QListWidgetItem *clone() const override { return new TTextTipItem(*this); }
};
