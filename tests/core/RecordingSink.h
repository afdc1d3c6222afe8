#pragma once

#include "model/ChangeSink.h"

#include <QStringList>

// A receiver of change reports that keeps them.
class RecordingSink : public TChangeSink
{
public:
    bool AcceptsChanges() const override { return Accepts; }
    void AddChange(const QString &change) override { Changes << change; }
    bool Accepts = true;
    QStringList Changes;
};
