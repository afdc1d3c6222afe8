#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The OK button, and a Cancel button where asked, of a modal dialog: plain push buttons at the
// right, named btnOK and btnCancel, that accept and reject the dialog. Plain buttons rather
// than a standard button box, whose style icons are looked up in the desktop's icon theme
// while the editor starts.
struct TDialogButtons
{
    TDialogButtons(QDialog *dialog, bool withCancel);

    QHBoxLayout *Row = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr; // none without `withCancel`
};
