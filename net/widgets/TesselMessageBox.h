#pragma once

class QWidget;

// Makes the session client's messages (socket errors) show in a modal message box over
// `parent` (none: a top-level box). Main thread only; for applications with widgets.
void InstallTesselMessageBox(QWidget *parent = nullptr);
