// The process's clipboard and its bridge to the system's.
#include "platform/user/Clipboard.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CharCase.h"
#include "platform/Error.h"
#include "platform/Memory.h"
#include "platform/Thread.h"
#include "platform/backend/ClipboardBridge.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/UserErrors.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

struct SEntry {
  UINT format = 0;
  HANDLE data = nullptr;
  bool foreign = false;  // to be fetched through the bridge
};

struct SClipboard {
  std::mutex lock;
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  bool changed = false;
  std::vector<SEntry> entries;
  std::vector<std::u16string> names;  // registered formats from kFirstRegistered
};

SClipboard& Clipboard() {
  static auto* clipboard = new SClipboard;
  return *clipboard;
}

void FreeData(UINT format, HANDLE data) {
  if (data == nullptr)
    return;
  if (format == CF_BITMAP)
    DeleteObject(static_cast<HGDIOBJ>(data));
  else
    LocalFree(data);
}

void FreeEntries(SClipboard& clipboard) {
  for (SEntry& entry : clipboard.entries)
    FreeData(entry.format, entry.data);
  clipboard.entries.clear();
}

bool IsOpenHere(const SClipboard& clipboard) {
  return clipboard.openThread != 0 && clipboard.openThread == GetCurrentThreadId();
}

std::u16string NameOf(const SClipboard& clipboard, UINT format) {
  if (format >= kFirstRegistered && format - kFirstRegistered < clipboard.names.size())
    return clipboard.names[format - kFirstRegistered];
  return {};
}

UINT FormatOfName(SClipboard& clipboard, const std::u16string& name) {
  for (size_t i = 0; i < clipboard.names.size(); ++i) {
    const std::u16string& known = clipboard.names[i];
    bool same = known.size() == name.size();
    for (size_t c = 0; same && c < name.size(); ++c)
      same = LowerCaseUnit(known[c]) == LowerCaseUnit(name[c]);
    if (same)
      return kFirstRegistered + static_cast<UINT>(i);
  }
  if (clipboard.names.size() > kLastRegistered - kFirstRegistered)
    return 0;
  clipboard.names.push_back(name);
  return kFirstRegistered + static_cast<UINT>(clipboard.names.size() - 1);
}

// Takes what another program put on the system clipboard since (lock held).
void TakeForeignChange(SClipboard& clipboard) {
  CClipboardBridge* bridge = CurrentClipboardBridge();
  if (bridge == nullptr)
    return;
  std::vector<SClipboardFormat> formats;
  if (!bridge->TakeForeignChange(formats))
    return;
  FreeEntries(clipboard);
  clipboard.owner = nullptr;
  for (const SClipboardFormat& format : formats) {
    UINT number = format.format;
    if (!format.name.empty())
      number = FormatOfName(clipboard, format.name);
    if (number != 0 && number != CF_BITMAP)
      clipboard.entries.push_back(SEntry{number, nullptr, true});
  }
}

void Publish(SClipboard& clipboard) {
  CClipboardBridge* bridge = CurrentClipboardBridge();
  if (bridge == nullptr)
    return;
  std::vector<SClipboardItem> items;
  for (const SEntry& entry : clipboard.entries) {
    if (entry.format == CF_BITMAP || entry.data == nullptr)
      continue;
    SClipboardItem item;
    item.format = SClipboardFormat{entry.format, NameOf(clipboard, entry.format)};
    const SIZE_T size = LocalSize(entry.data);
    const auto* bytes = static_cast<const BYTE*>(entry.data);
    item.bytes.assign(bytes, bytes + size);
    items.push_back(std::move(item));
  }
  bridge->Publish(items);
}

// Whether the data block holds a terminating NUL of `unit` bytes.
bool HoldsTerminator(HANDLE data, size_t unit) {
  const SIZE_T size = LocalSize(data);
  const auto* bytes = static_cast<const BYTE*>(data);
  for (SIZE_T at = 0; at + unit <= size; at += unit) {
    bool zero = true;
    for (size_t i = 0; i < unit; ++i)
      zero = zero && bytes[at + i] == 0;
    if (zero)
      return true;
  }
  return false;
}

bool IsOfFormat(UINT format, HANDLE data) {
  switch (format) {
  case CF_BITMAP:
    return GetObjectType(static_cast<HGDIOBJ>(data)) == OBJ_BITMAP;
  case CF_UNICODETEXT:
    return HoldsTerminator(data, sizeof(WCHAR));
  case CF_TEXT:
    return HoldsTerminator(data, 1);
  default:
    return true;
  }
}

SEntry* EntryOf(SClipboard& clipboard, UINT format) {
  for (SEntry& entry : clipboard.entries)
    if (entry.format == format)
      return &entry;
  return nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (clipboard.openThread != 0 && !IsOpenHere(clipboard)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.openThread = GetCurrentThreadId();
  clipboard.openWindow = owner;
  TakeForeignChange(clipboard);
  return TRUE;
}

BOOL CloseClipboard() {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!IsOpenHere(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  if (clipboard.changed)
    Publish(clipboard);
  clipboard.changed = false;
  clipboard.openThread = 0;
  clipboard.openWindow = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!IsOpenHere(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  FreeEntries(clipboard);
  clipboard.owner = clipboard.openWindow;
  clipboard.changed = true;
  return TRUE;
}

HWND GetClipboardOwner() {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  return clipboard.owner;
}

HWND GetOpenClipboardWindow() {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  return clipboard.openWindow;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!IsOpenHere(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (format == 0 || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsOfFormat(format, data)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  if (SEntry* entry = EntryOf(clipboard, format); entry != nullptr) {
    if (entry->data != data)
      FreeData(entry->format, entry->data);
    entry->data = data;
    entry->foreign = false;
  } else {
    clipboard.entries.push_back(SEntry{format, data, false});
  }
  clipboard.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!IsOpenHere(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  SEntry* entry = EntryOf(clipboard, format);
  if (entry == nullptr)
    return nullptr;
  if (entry->foreign) {
    CClipboardBridge* bridge = CurrentClipboardBridge();
    std::vector<BYTE> bytes;
    if (bridge == nullptr || !bridge->Fetch(SClipboardFormat{format, NameOf(clipboard, format)}, bytes))
      return nullptr;
    // Text that arrives without its NUL gets one, so that it is of its format.
    if (format == CF_UNICODETEXT || format == CF_TEXT) {
      const size_t unit = format == CF_UNICODETEXT ? sizeof(WCHAR) : 1;
      bytes.resize(bytes.size() / unit * unit + unit, 0);
    }
    HLOCAL block = LocalAlloc(LMEM_FIXED, bytes.size());
    if (block == nullptr)
      return nullptr;
    if (!bytes.empty())
      std::memcpy(block, bytes.data(), bytes.size());
    entry->data = block;
    entry->foreign = false;
  }
  return entry->data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  TakeForeignChange(clipboard);
  return EntryOf(clipboard, format) != nullptr;
}

int CountClipboardFormats() {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  TakeForeignChange(clipboard);
  return static_cast<int>(clipboard.entries.size());
}

UINT EnumClipboardFormats(UINT format) {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  if (!IsOpenHere(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  if (format == 0)
    return clipboard.entries.empty() ? 0 : clipboard.entries.front().format;
  for (size_t i = 0; i + 1 < clipboard.entries.size(); ++i)
    if (clipboard.entries[i].format == format)
      return clipboard.entries[i + 1].format;
  return 0;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  return FormatOfName(clipboard, std::u16string(name));
}

int GetClipboardFormatNameW(UINT format, LPWSTR name, int capacity) {
  SClipboard& clipboard = Clipboard();
  std::lock_guard<std::mutex> guard(clipboard.lock);
  const std::u16string known = NameOf(clipboard, format);
  if (known.empty() || name == nullptr || capacity <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t copied = std::min<size_t>(known.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(name, known.data(), copied * sizeof(WCHAR));
  name[copied] = 0;
  return static_cast<int>(copied);
}
