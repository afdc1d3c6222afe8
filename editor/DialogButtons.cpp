/*
 * Builds the button row with a leading stretch that pushes the buttons right. The row has no
 * parent layout yet, so the caller must add it to the dialog's own layout.
 */
#include "editor/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

TDialogButtons::TDialogButtons(QDialog *dialog, bool withCancel)
    : Row(new QHBoxLayout)
{
    Row->addStretch(1);
    OK = new QPushButton(u"OK"_s, dialog);
    OK->setObjectName(u"btnOK"_s);
    // Enter in the dialog's fields then presses OK.
    OK->setDefault(true);
    Row->addWidget(OK);
    QObject::connect(OK, &QPushButton::clicked, dialog, &QDialog::accept);
    if (withCancel) {
        Cancel = new QPushButton(u"Cancel"_s, dialog);
        Cancel->setObjectName(u"btnCancel"_s);
        Row->addWidget(Cancel);
        QObject::connect(Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }
}
