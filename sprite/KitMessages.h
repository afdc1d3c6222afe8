#pragma once

#include <QString>
#include <functional>

// Messages that the rendering kit shows to a person while the operation goes on (palette
// text that does not parse, a factory that cannot serve its surface). The core library has
// no windows: the editor installs a hook that shows a message box. Without a hook the text
// is written to the standard error stream.
using TKitMessageHook = std::function<void(const QString &message)>;

// Installs a new hook (an empty one restores the default) and returns the previous one.
TKitMessageHook SetKitMessageHook(TKitMessageHook hook);

// Shows one message through the current hook.
void ShowKitMessage(const QString &message);
