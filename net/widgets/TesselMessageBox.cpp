/*
 * Routes network messages to a warning box, which loses its owner once the tracked `parent` is
 * destroyed.
 */
#include "net/widgets/TesselMessageBox.h"

#include "net/TesselUtils.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void InstallTesselMessageBox(QWidget *parent)
{
    Tessel::SetMessageBoxHook([owner = QPointer<QWidget>(parent)](const QString &text) {
        QMessageBox::warning(owner, QApplication::applicationName(), text);
    });
}
