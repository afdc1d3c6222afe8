/*
 * A modal-style picker for the map set files of the current folder. Each show rereads the folder
 * through RefreshFiles, so the list follows a change of working folder, and the caller reads the
 * choice from SelectedFile. A double click accepts the dialog.
 */
#include "editor/SelectMapSetForm.h"

#include "editor/DialogButtons.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmSelectMapSet::TfrmSelectMapSet(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"Select MapSet File"_s);
    setObjectName(u"frmSelectMapSet"_s);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(u"Select a MapSet File to use for this Scenario:"_s, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    lbMapSets = new QListWidget(this);
    lbMapSets->setObjectName(u"lbMapSets"_s);
    layout->addWidget(lbMapSets, 1);
    const TDialogButtons buttons(this, true);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);
    setFixedSize(187, 207);
    connect(lbMapSets, &QListWidget::itemDoubleClicked, this, &TfrmSelectMapSet::lbMapSetsDblClick);
    // The list is read when the dialog is shown, not when the editor starts.
}

void TfrmSelectMapSet::RefreshFiles()
{
    // Kept as text because clear() deletes the items; the file is selected again below only if it
    // is still in the folder.
    const QString previous = SelectedFile();
    lbMapSets->clear();
    const QStringList files = QDir::current().entryList({u"*.mapset"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    lbMapSets->addItems(files);
    const QList<QListWidgetItem *> again = lbMapSets->findItems(previous, Qt::MatchExactly);
    if (!previous.isEmpty() && !again.isEmpty())
        lbMapSets->setCurrentItem(again.constFirst());
}

QString TfrmSelectMapSet::SelectedFile() const
{
    const QListWidgetItem *item = lbMapSets->currentItem();
    // A list can have a current item that is not selected, so both are tested; an empty string
    // means no choice.
    return item && item->isSelected() ? item->text() : QString();
}

void TfrmSelectMapSet::showEvent(QShowEvent *event)
{
    // Filled before the base class handles the event, which also covers a dialog shown again.
    RefreshFiles();
    QDialog::showEvent(event);
}

void TfrmSelectMapSet::lbMapSetsDblClick()
{
    accept();
}
