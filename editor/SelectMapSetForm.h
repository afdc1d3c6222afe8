#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Select MapSet File": lists the map set files of the current folder.
class TfrmSelectMapSet : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectMapSet(QWidget *parent = nullptr);

    // Lists the "*.mapset" files of the current folder again.
    void RefreshFiles();
    // The selected file name, or an empty text.
    QString SelectedFile() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *lbMapSets = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void lbMapSetsDblClick();
};
