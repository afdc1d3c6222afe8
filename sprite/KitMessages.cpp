/*
 * Swaps and calls one process-wide hook, with no lock around either.
 */
#include "sprite/KitMessages.h"

#include <cstdio>
#include <utility>

namespace {
TKitMessageHook &CurrentHook()
{
    // Built on first use, so calls during static initialisation find a valid, empty hook.
    static TKitMessageHook hook;
    return hook;
}
} // namespace

TKitMessageHook SetKitMessageHook(TKitMessageHook hook)
{
    return std::exchange(CurrentHook(), std::move(hook));
}

void ShowKitMessage(const QString &message)
{
    if (CurrentHook()) {
        CurrentHook()(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
