// Accelerator tables and their translation of key messages.
#include "platform/user/Accelerator.h"

#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/Error.h"
#include "platform/Resource.h"
#include "platform/backend/InputTranslation.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"

namespace {

struct SAcceleratorTable {
  std::vector<ACCEL> entries;
};

std::mutex& TableLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::unordered_set<SAcceleratorTable*>& LiveTables() {
  static auto* tables = new std::unordered_set<SAcceleratorTable*>;
  return *tables;
}

HACCEL MakeTable(std::vector<ACCEL> entries) {
  auto* table = new SAcceleratorTable{std::move(entries)};
  std::lock_guard<std::mutex> guard(TableLock());
  LiveTables().insert(table);
  return reinterpret_cast<HACCEL>(table);
}

SAcceleratorTable* TableOf(HACCEL handle) {
  auto* table = reinterpret_cast<SAcceleratorTable*>(handle);
  return handle != nullptr && LiveTables().count(table) != 0 ? table : nullptr;
}

constexpr WORD kLastEntry = 0x80;
constexpr WORD kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT | kLastEntry;
constexpr size_t kEntrySize = 8;

WORD Word(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

}  // namespace

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return MakeTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL handle) {
  SAcceleratorTable* table = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    table = TableOf(handle);
    if (table == nullptr) {
      SetLastError(ERROR_INVALID_ACCEL_HANDLE);
      return FALSE;
    }
    LiveTables().erase(table);
  }
  delete table;
  return TRUE;
}

int CopyAcceleratorTableW(HACCEL handle, LPACCEL entries, int count) {
  std::lock_guard<std::mutex> guard(TableLock());
  SAcceleratorTable* table = TableOf(handle);
  if (table == nullptr) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  const int size = static_cast<int>(table->entries.size());
  if (entries == nullptr)
    return size;
  const int copied = std::max(0, std::min(count, size));
  for (int i = 0; i < copied; ++i)
    entries[i] = table->entries[static_cast<size_t>(i)];
  return copied;
}

HACCEL LoadAcceleratorsSized(const void* data, size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  std::vector<ACCEL> entries;
  for (size_t at = 0;; at += kEntrySize) {
    if (bytes == nullptr || size - at < kEntrySize || size < at) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    const WORD flags = Word(bytes + at);
    if ((flags & ~kKnownFlags) != 0) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    entries.push_back(ACCEL{static_cast<BYTE>(flags & ~kLastEntry), Word(bytes + at + 2), Word(bytes + at + 4)});
    if (flags & kLastEntry)
      break;
  }
  return MakeTable(std::move(entries));
}

HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name) {
  HRSRC resource = FindResourceW(module, name, RT_ACCELERATOR);
  if (resource == nullptr)
    return nullptr;
  return LoadAcceleratorsSized(LockResource(LoadResource(module, resource)), SizeofResource(module, resource));
}

int TranslateAcceleratorW(HWND window, HACCEL handle, LPMSG message) {
  if (message == nullptr)
    return 0;
  const UINT kind = message->message;
  const bool keyDown = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
  const bool character = kind == WM_CHAR || kind == WM_SYSCHAR;
  if (!keyDown && !character)
    return 0;
  BYTE modifiers = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000)
    modifiers |= FSHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000)
    modifiers |= FCONTROL;
  if ((GetKeyState(VK_MENU) & 0x8000) || kind == WM_SYSKEYDOWN || kind == WM_SYSCHAR)
    modifiers |= FALT;
  WORD command = 0;
  bool matched = false;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    SAcceleratorTable* table = TableOf(handle);
    if (table == nullptr) {
      SetLastError(ERROR_INVALID_ACCEL_HANDLE);
      return 0;
    }
    for (const ACCEL& entry : table->entries) {
      if (entry.key != static_cast<WORD>(message->wParam))
        continue;
      const BYTE wanted = entry.fVirt & (FSHIFT | FCONTROL | FALT);
      if (entry.fVirt & FVIRTKEY) {
        if (!keyDown || wanted != modifiers)
          continue;
      } else if (!character || (wanted & FALT) != (modifiers & FALT)) {
        continue;
      }
      command = entry.cmd;
      matched = true;
      break;
    }
  }
  if (!matched || !IsWindow(window))
    return 0;
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}
