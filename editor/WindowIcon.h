#pragma once

#include <QIcon>

// The main window's icon: a green land mass with a red flag on a navy sea.
QIcon EditorWindowIcon();
