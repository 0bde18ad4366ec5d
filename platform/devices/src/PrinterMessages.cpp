/*
 * Keeps a process-wide list of callbacks for printer message codes: OnPrinterMessage adds one and
 * returns a token, RemovePrinterMessageHook removes a hook by that token, and NotifyPrinterMessage
 * calls each hook in the order it was added.
 */
#include "devices/PrinterMessages.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace devices {

namespace {

struct HookList {
    std::mutex mutex;
    // Each token is one more than the last, starting at 1.
    int lastToken = 0;
    std::vector<std::pair<int, PrinterMessageHook>> hooks;
};

HookList& Hooks()
{
    static HookList list;
    return list;
}

} // namespace

int OnPrinterMessage(PrinterMessageHook hook)
{
    HookList& list = Hooks();
    std::lock_guard lock(list.mutex);
    list.hooks.emplace_back(++list.lastToken, std::move(hook));
    return list.lastToken;
}

void RemovePrinterMessageHook(int token)
{
    HookList& list = Hooks();
    std::lock_guard lock(list.mutex);
    std::erase_if(list.hooks, [token](const auto& entry) { return entry.first == token; });
}

void NotifyPrinterMessage(UINT code)
{
    // A copy, so that a hook may add or remove hooks while it runs.
    std::vector<std::pair<int, PrinterMessageHook>> hooks;
    {
        HookList& list = Hooks();
        std::lock_guard lock(list.mutex);
        hooks = list.hooks;
    }
    for (const auto& [token, hook] : hooks) {
        // An empty hook is skipped.
        if (hook) {
            hook(code);
        }
    }
}

} // namespace devices
