#include "platform/backend/ClipboardBridge.h"

#include <atomic>

namespace {
std::atomic<CClipboardBridge*> g_bridge{nullptr};
}  // namespace

CClipboardBridge* CurrentClipboardBridge() { return g_bridge.load(); }
void InstallClipboardBridge(CClipboardBridge* bridge) { g_bridge.store(bridge); }
