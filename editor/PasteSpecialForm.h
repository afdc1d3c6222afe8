#pragma once

#include "editor/ZoneClipboard.h"

#include <QDialog>

class QRadioButton;

// "Paste Special": what a paste of copied zones takes, the properties only or the properties
// and forces (with the border defences). The dialog keeps its choice for its next opening.
class TfrmPasteSpecial : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPasteSpecial(QWidget *parent = nullptr);

    TPasteMode Mode() const;
    void SetMode(TPasteMode mode);

private:
    QRadioButton *rbProperties = nullptr;
    QRadioButton *rbPropertiesAndForces = nullptr;
};
