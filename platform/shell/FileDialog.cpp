#include "platform/shell/FileDialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/File.h"
#include "platform/PathNames.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"
#include "platform/backend/InputTranslation.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBar.h"
#include "platform/user/Window.h"

namespace {

thread_local DWORD t_extendedError = 0;

constexpr const WCHAR* kFileListClass = u"KvFileList";
constexpr int kRowHeight = 16;
// The dialog's answer when the chosen path did not fit lpstrFile.
constexpr INT_PTR kTooSmall = 100;

struct SEntry {
  std::u16string name;
  bool folder = false;
};

struct SFileDialog {
  OPENFILENAMEW* ofn = nullptr;
  bool save = false;
  std::u16string folder;  // "" is the root; otherwise "\a\b"
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // name, patterns
  int filter = 0;
  std::vector<SEntry> entries;
  size_t top = 0;     // the first row shown
  int selected = -1;  // the row the keys move, -1 for none
};

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.empty() ? u"\\" : path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The device path `name` names from `folder`: '\' at the start begins at
// the root, "." stays, ".." goes up (not above the root). "" is the root.
std::u16string Resolve(const std::u16string& folder, const std::u16string& name) {
  std::vector<std::u16string> parts;
  auto split = [&parts](const std::u16string& text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find_first_of(u"\\/", start);
      if (end == std::u16string::npos)
        end = text.size();
      std::u16string part = text.substr(start, end - start);
      if (part == u"..") {
        if (!parts.empty())
          parts.pop_back();
      } else if (!part.empty() && part != u".") {
        parts.push_back(std::move(part));
      }
      start = end + 1;
    }
  };
  if (name.empty() || (name[0] != u'\\' && name[0] != u'/'))
    split(folder);
  split(name);
  std::u16string out;
  for (const std::u16string& part : parts)
    out += u"\\" + part;
  return out;
}

bool Matches(const std::u16string& patterns, const std::u16string& name) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(u';', start);
    if (end == std::u16string::npos)
      end = patterns.size();
    std::u16string pattern = patterns.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == u' ')
      pattern.erase(pattern.begin());
    if (!pattern.empty() && MatchWildcard(pattern, name))
      return true;
    start = end + 1;
  }
  return false;
}

void List(SFileDialog& state) {
  state.entries.clear();
  state.top = 0;
  state.selected = -1;
  if (!state.folder.empty())
    state.entries.push_back(SEntry{u"..", true});
  else
    state.entries.push_back(SEntry{kHostFolderName, true});  // this machine's own files
  std::vector<SEntry> files;
  const std::u16string pattern = state.folder + u"\\*";
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    const std::u16string patterns =
        state.filters.empty() ? std::u16string(u"*") : state.filters[static_cast<size_t>(state.filter)].second;
    do {
      const std::u16string name(data.cFileName);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A device folder of that name is hidden by the machine's tree.
        if (state.folder.empty() && EqualIgnoringCase(name, kHostFolderName))
          continue;
        state.entries.push_back(SEntry{name, true});
      }
      else if (Matches(patterns, name))
        files.push_back(SEntry{name, false});
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  state.entries.insert(state.entries.end(), files.begin(), files.end());
}

SFileDialog* StateOf(HWND window) { return reinterpret_cast<SFileDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

std::u16string RowText(const SEntry& entry) { return entry.folder ? entry.name + u"\\" : entry.name; }

// The rows that fit the list's client area (at least one).
size_t PageRows(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  return static_cast<size_t>(std::max<LONG>(1, client.bottom / kRowHeight));
}

// The scroll bar after the rows or the first row shown changed; the first
// row is kept within the rows.
void SyncScrollBar(HWND list, SFileDialog& state) {
  const size_t page = PageRows(list);
  const size_t count = state.entries.size();
  state.top = count > page ? std::min(state.top, count - page) : 0;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = count > 0 ? static_cast<int>(count - 1) : 0;
  info.nPage = static_cast<UINT>(page);
  info.nPos = static_cast<int>(state.top);
  SetScrollInfo(list, SB_VERT, &info, TRUE);
  // Showing or hiding the bar changes the client area's width only.
  InvalidateRect(list, nullptr, TRUE);
}

void ScrollTo(HWND list, SFileDialog& state, long long top) {
  state.top = static_cast<size_t>(std::max<long long>(0, top));
  SyncScrollBar(list, state);
}

// Selects the row and scrolls it into view; a file's name goes into the
// name edit.
void Select(HWND list, SFileDialog& state, long long row) {
  if (state.entries.empty())
    return;
  row = std::clamp<long long>(row, 0, static_cast<long long>(state.entries.size()) - 1);
  state.selected = static_cast<int>(row);
  const size_t at = static_cast<size_t>(row);
  const size_t page = PageRows(list);
  if (at < state.top)
    state.top = at;
  else if (at >= state.top + page)
    state.top = at + 1 - page;
  SyncScrollBar(list, state);
  if (!state.entries[at].folder)
    SetDlgItemTextW(GetParent(list), kFileDialogNameId, state.entries[at].name.c_str());
}

// The list of folders and files: one row each from the first row shown, a
// window scroll bar when they do not fit. A tap picks a row and tells the
// dialog by WM_COMMAND (the row in the notification code); with the focus,
// Up, Down, Page Up, Page Down, Home and End move the selection and Enter
// picks the selected row (a file is then accepted as by OK).
LRESULT FileListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  SFileDialog* state = StateOf(GetParent(list));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(list, &paint);
      RECT client{};
      GetClientRect(list, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      if (state != nullptr) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        for (size_t i = state->top; i < state->entries.size(); ++i) {
          const LONG y = static_cast<LONG>(i - state->top) * kRowHeight;
          if (y >= client.bottom)
            break;
          RECT row{0, y, client.right, y + kRowHeight};
          const bool selected = static_cast<int>(i) == state->selected;
          if (selected)
            FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
          SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
          row.left = 2;
          const std::u16string text = RowText(state->entries[i]);
          DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        SelectObject(dc, old);
      }
      EndPaint(list, &paint);
      return 0;
    }
    case WM_SIZE:
      if (state != nullptr)
        SyncScrollBar(list, *state);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(list);
      const int y = static_cast<short>(HIWORD(lParam));
      if (state == nullptr || y < 0)
        return 0;
      const size_t row = state->top + static_cast<size_t>(y / kRowHeight);
      if (row < state->entries.size()) {
        state->selected = static_cast<int>(row);
        InvalidateRect(list, nullptr, TRUE);
        SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kFileDialogListId, row), reinterpret_cast<LPARAM>(list));
      }
      return 0;
    }
    case WM_VSCROLL: {
      if (state == nullptr)
        return 0;
      const long long page = static_cast<long long>(PageRows(list));
      const long long top = static_cast<long long>(state->top);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollTo(list, *state, top - 1); break;
        case SB_LINEDOWN: ScrollTo(list, *state, top + 1); break;
        case SB_PAGEUP: ScrollTo(list, *state, top - page); break;
        case SB_PAGEDOWN: ScrollTo(list, *state, top + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(list, *state, HIWORD(wParam)); break;
        case SB_TOP: ScrollTo(list, *state, 0); break;
        case SB_BOTTOM: ScrollTo(list, *state, static_cast<long long>(state->entries.size())); break;
        default: break;
      }
      return 0;
    }
    case WM_GETDLGCODE: {
      // The arrows and Enter are the list's own while it has the focus.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DLGC_WANTARROWS;
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN: {
      if (state == nullptr || state->entries.empty())
        return 0;
      const long long page = static_cast<long long>(PageRows(list));
      const long long at = state->selected;
      switch (wParam) {
        case VK_UP: Select(list, *state, at < 0 ? 0 : at - 1); break;
        case VK_DOWN: Select(list, *state, at + 1); break;
        case VK_PRIOR: Select(list, *state, at - page); break;
        case VK_NEXT: Select(list, *state, at < 0 ? page - 1 : at + page); break;
        case VK_HOME: Select(list, *state, 0); break;
        case VK_END: Select(list, *state, static_cast<long long>(state->entries.size()) - 1); break;
        case VK_RETURN: {
          // Without a selection Enter is OK, as elsewhere in the dialog.
          const bool file = at < 0 || !state->entries[static_cast<size_t>(at)].folder;
          if (at >= 0)
            SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kFileDialogListId, at),
                         reinterpret_cast<LPARAM>(list));
          if (file)
            SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          break;
        }
        default: break;
      }
      return 0;
    }
    case kFileListGetCount:
      return state != nullptr ? static_cast<LRESULT>(state->entries.size()) : 0;
    case kFileListGetCurSel:
      return state != nullptr ? state->selected : -1;
    case kFileListGetTopIndex:
      return state != nullptr ? static_cast<LRESULT>(state->top) : 0;
    case kFileListGetText: {
      if (state == nullptr || wParam >= state->entries.size() || lParam == 0)
        return -1;
      std::u16string text = RowText(state->entries[wParam]).substr(0, MAX_PATH - 1);
      std::copy(text.begin(), text.end(), reinterpret_cast<WCHAR*>(lParam));
      reinterpret_cast<WCHAR*>(lParam)[text.size()] = 0;
      return static_cast<LRESULT>(text.size());
    }
    case kFileListGetItemRect: {
      if (state == nullptr || wParam >= state->entries.size() || lParam == 0)
        return -1;
      RECT client{};
      GetClientRect(list, &client);
      const LONG y = (static_cast<LONG>(wParam) - static_cast<LONG>(state->top)) * kRowHeight;
      *reinterpret_cast<RECT*>(lParam) = RECT{0, y, client.right, y + kRowHeight};
      return 1;
    }
    default:
      return DefWindowProcW(list, message, wParam, lParam);
  }
}

void Refresh(HWND dialog, SFileDialog& state) {
  List(state);
  SetDlgItemTextW(dialog, kFileDialogFolderId, state.folder.empty() ? u"\\" : state.folder.c_str());
  HWND list = GetDlgItem(dialog, kFileDialogListId);
  // Keys go on from the first row after entering a folder by them.
  if (GetFocus() == list && !state.entries.empty())
    state.selected = 0;
  SyncScrollBar(list, state);
}

void Place(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  const int w = client.right;
  const int h = client.bottom;
  const int line = 20;
  struct SItem {
    const WCHAR* cls;
    const WCHAR* text;
    DWORD style;
    int id;
    RECT at;
  };
  const int buttonWidth = (w - 12) / 2;
  const SItem items[] = {
      {u"STATIC", u"", SS_LEFT, kFileDialogFolderId, {4, 4, w - 4, 4 + line}},
      {kFileListClass, u"", WS_BORDER | WS_TABSTOP | WS_VSCROLL, kFileDialogListId, {4, 8 + line, w - 4, h - 3 * (line + 4) - 4}},
      {u"EDIT", u"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kFileDialogNameId,
       {4, h - 3 * (line + 4), w - 4, h - 2 * (line + 4) - 4}},
      {u"COMBOBOX", u"", WS_TABSTOP | CBS_DROPDOWNLIST, kFileDialogFilterId,
       {4, h - 2 * (line + 4), w - 4, h - (line + 4) - 4}},
      {u"BUTTON", u"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, {4, h - line - 4, 4 + buttonWidth, h - 4}},
      {u"BUTTON", u"Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, {8 + buttonWidth, h - line - 4, w - 4, h - 4}},
  };
  for (const SItem& item : items)
    CreateWindowExW(0, item.cls, item.text, WS_CHILD | WS_VISIBLE | item.style, item.at.left, item.at.top,
                    item.at.right - item.at.left, item.at.bottom - item.at.top, dialog,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), nullptr, nullptr);
}

bool HasExtension(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  const size_t dot = path.rfind(u'.');
  return dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
}

void CopyTruncated(const std::u16string& text, LPWSTR out, DWORD capacity) {
  if (out == nullptr || capacity == 0)
    return;
  const size_t count = std::min<size_t>(text.size(), capacity - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), out);
  out[count] = 0;
}

// OK: answers true when the dialog may end (the answer in `result`).
bool Accept(HWND dialog, SFileDialog& state, INT_PTR& result) {
  OPENFILENAMEW& ofn = *state.ofn;
  WCHAR typed[MAX_PATH] = {};
  GetDlgItemTextW(dialog, kFileDialogNameId, typed, MAX_PATH);
  std::u16string name(typed);
  while (!name.empty() && name.back() == u' ')
    name.pop_back();
  while (!name.empty() && name.front() == u' ')
    name.erase(name.begin());
  if (name.empty())
    return false;
  std::u16string path = Resolve(state.folder, name);
  if (path.empty() || IsFolder(path)) {
    state.folder = path;
    SetDlgItemTextW(dialog, kFileDialogNameId, u"");
    Refresh(dialog, state);
    return false;
  }
  if (!name.empty() && (name.back() == u'\\' || name.back() == u'/')) {
    MessageBoxW(dialog, u"The folder does not exist.", ofn.lpstrTitle, MB_OK | MB_ICONHAND);
    return false;
  }
  if (ofn.lpstrDefExt != nullptr && ofn.lpstrDefExt[0] != 0 && !HasExtension(path))
    path += u"." + std::u16string(ofn.lpstrDefExt);
  const size_t slash = path.rfind(u'\\');
  const std::u16string folder = path.substr(0, slash);
  const bool folderExists = IsFolder(folder);
  if (!folderExists && (ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
    MessageBoxW(dialog, u"The folder does not exist.", ofn.lpstrTitle, MB_OK | MB_ICONHAND);
    return false;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!state.save && !exists && (ofn.Flags & OFN_FILEMUSTEXIST)) {
    MessageBoxW(dialog, u"The file does not exist.", ofn.lpstrTitle, MB_OK | MB_ICONHAND);
    return false;
  }
  if (state.save && exists && (ofn.Flags & OFN_OVERWRITEPROMPT)) {
    const std::u16string question = path.substr(slash + 1) + u" already exists. Replace it?";
    if (MessageBoxW(dialog, question.c_str(), ofn.lpstrTitle, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return false;
  }
  ofn.nFilterIndex = state.filters.empty() ? 0 : static_cast<DWORD>(state.filter + 1);
  const size_t needed = path.size() + 1;
  if (ofn.nMaxFile < needed) {
    if (ofn.nMaxFile >= 1)
      ofn.lpstrFile[0] = static_cast<WCHAR>(needed & 0xFFFF);
    if (ofn.nMaxFile >= 2)
      ofn.lpstrFile[1] = static_cast<WCHAR>(needed >> 16);
    result = kTooSmall;
    return true;
  }
  std::copy(path.begin(), path.end(), ofn.lpstrFile);
  ofn.lpstrFile[path.size()] = 0;
  ofn.nFileOffset = static_cast<WORD>(slash + 1);
  const size_t dot = path.rfind(u'.');
  ofn.nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot > slash ? dot + 1 : path.size());
  CopyTruncated(path.substr(slash + 1), ofn.lpstrFileTitle, ofn.nMaxFileTitle);
  result = IDOK;
  return true;
}

INT_PTR FileDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SFileDialog& state = *reinterpret_cast<SFileDialog*>(lParam);
      SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
      // The dialog takes the work area; its template gives no size.
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      SetWindowPos(dialog, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Place(dialog);
      for (const auto& filter : state.filters)
        SendDlgItemMessageW(dialog, kFileDialogFilterId, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(filter.first.c_str()));
      SendDlgItemMessageW(dialog, kFileDialogFilterId, CB_SETCURSEL, static_cast<WPARAM>(state.filter), 0);
      const OPENFILENAMEW& ofn = *state.ofn;
      if (ofn.lpstrFile != nullptr && ofn.nMaxFile > 0) {
        std::u16string initial(ofn.lpstrFile, std::find(ofn.lpstrFile, ofn.lpstrFile + ofn.nMaxFile, u'\0'));
        const size_t slash = initial.find_last_of(u"\\/");
        if (slash != std::u16string::npos) {
          const std::u16string folder = Resolve(state.folder, initial.substr(0, slash + 1));
          if (IsFolder(folder)) {
            state.folder = folder;
            initial.erase(0, slash + 1);
          }
        }
        SetDlgItemTextW(dialog, kFileDialogNameId, initial.c_str());
      }
      Refresh(dialog, state);
      SetFocus(GetDlgItem(dialog, kFileDialogNameId));
      return FALSE;
    }
    case WM_COMMAND: {
      SFileDialog* state = StateOf(dialog);
      if (state == nullptr)
        return FALSE;
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        INT_PTR result = 0;
        if (Accept(dialog, *state, result))
          EndDialog(dialog, result);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (id == kFileDialogListId) {
        const size_t row = HIWORD(wParam);
        if (row >= state->entries.size())
          return TRUE;
        const SEntry entry = state->entries[row];
        if (entry.folder) {
          state->folder = Resolve(state->folder, entry.name);
          Refresh(dialog, *state);
        } else {
          SetDlgItemTextW(dialog, kFileDialogNameId, entry.name.c_str());
        }
        return TRUE;
      }
      if (id == kFileDialogFilterId && HIWORD(wParam) == CBN_SELCHANGE) {
        const LRESULT chosen = SendDlgItemMessageW(dialog, kFileDialogFilterId, CB_GETCURSEL, 0, 0);
        if (chosen >= 0 && static_cast<size_t>(chosen) < state->filters.size()) {
          state->filter = static_cast<int>(chosen);
          Refresh(dialog, *state);
        }
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

void Put16(std::vector<BYTE>& out, unsigned value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

// The dialog's template: a popup with the title; it takes the work area
// and lays its items out in pixels when it starts.
std::vector<BYTE> DialogTemplate(const WCHAR* title) {
  std::vector<BYTE> bytes;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER | DS_MODALFRAME;
  Put16(bytes, style & 0xFFFF);
  Put16(bytes, style >> 16);
  Put16(bytes, 0);
  Put16(bytes, 0);
  Put16(bytes, 0);  // no items
  for (int i = 0; i < 4; ++i)
    Put16(bytes, 0);
  Put16(bytes, 0);  // no menu
  Put16(bytes, 0);  // the dialog class
  for (const WCHAR* at = title; *at != 0; ++at)
    Put16(bytes, *at);
  Put16(bytes, 0);
  return bytes;
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save) {
  t_extendedError = 0;
  if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAMEW)) {
    t_extendedError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
    t_extendedError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  SFileDialog state;
  state.ofn = ofn;
  state.save = save;
  for (const WCHAR* at = ofn->lpstrFilter; at != nullptr && *at != 0;) {
    std::u16string name(at);
    at += name.size() + 1;
    std::u16string pattern(at);
    at += pattern.size() + 1;
    state.filters.emplace_back(std::move(name), std::move(pattern));
    if (state.filters.back().second.empty())
      break;
  }
  if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= state.filters.size())
    state.filter = static_cast<int>(ofn->nFilterIndex - 1);
  if (ofn->lpstrInitialDir != nullptr && ofn->lpstrInitialDir[0] != 0) {
    const std::u16string initial = Resolve(u"", ofn->lpstrInitialDir);
    if (IsFolder(initial))
      state.folder = initial;
  }

  WNDCLASSW cls{};
  cls.lpfnWndProc = FileListProcedure;
  cls.lpszClassName = kFileListClass;
  const bool registered = RegisterClassW(&cls) != 0;
  const std::vector<BYTE> bytes = DialogTemplate(ofn->lpstrTitle != nullptr ? ofn->lpstrTitle
                                                 : save                     ? u"Save As"
                                                                            : u"Open");
  const INT_PTR answer = DialogBoxIndirectParamSized(nullptr, bytes.data(), bytes.size(), ofn->hwndOwner,
                                                     FileDialogProcedure, reinterpret_cast<LPARAM>(&state));
  if (registered)
    UnregisterClassW(kFileListClass, nullptr);
  if (answer == IDOK)
    return TRUE;
  if (answer == kTooSmall)
    t_extendedError = FNERR_BUFFERTOOSMALL;
  else if (answer != IDCANCEL)
    t_extendedError = CDERR_INITIALIZATION;
  return FALSE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, false); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, true); }

DWORD CommDlgExtendedError() { return t_extendedError; }
