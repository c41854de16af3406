// The core's procedures of the two pane edits: they paint the unknown-word
// marks over the edit's text, keep the marks under their words while the
// user types, deletes, pastes and cuts, open the pane's context menu on a
// tap-and-hold and turn menu and toolbar commands into edit operations.
// What they do not consume goes on to the edit class's own procedure.
#include <algorithm>

#include "app/Pending.h"
#include "app/TranslatorApp.h"
#include "app/ui/SpeechManager.h"
#include "app/ui/TextEntry.h"
#include "platform/backend/InputTranslation.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/Gesture.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Menu.h"
#include "platform/user/User.h"

namespace {

constexpr int kSourceMenuId = 663;
constexpr int kTargetMenuId = 675;
constexpr int kSourceOwnerDrawnItems = 11;
constexpr int kTargetOwnerDrawnItems = 10;
constexpr UINT kMuteTextId = 57711;

// Commands of the pane edits (from the context menus and the toolbars).
constexpr UINT kSay = 45009;
constexpr UINT kUndo = 45010;
constexpr UINT kCut = 45034;
constexpr UINT kCopy = 45035;
constexpr UINT kPaste = 45036;
constexpr UINT kClear = 45037;
constexpr UINT kSelectAll = 45038;
constexpr UINT kMenuCut = 45041;
constexpr UINT kMenuCopy = 45042;
constexpr UINT kMenuPaste = 45043;
constexpr UINT kMenuSelectAll = 45045;
constexpr UINT kTranslateSelection = 45062;
constexpr UINT kSaveSource = 45030;
constexpr UINT kSaveTarget = 45031;
constexpr UINT kFindPhrases = 45015;
constexpr UINT kDictionary = 45016;
constexpr UINT kRelatedHelp = 45017;
constexpr UINT kLearning = 45060;

// True from a scroll message of the target pane that is not the end of
// scrolling until the one that is: the marks are not painted meanwhile.
bool g_targetScrolling = false;

struct SEditSide {
  CTextEntry* pane;
  WNDPROC previous;
  bool source;
};

LRESULT PassOn(const SEditSide& side, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return side.previous != nullptr ? CallWindowProcW(side.previous, window, message, wParam, lParam)
                                  : DefWindowProcW(window, message, wParam, lParam);
}

void Selection(HWND edit, DWORD* start, DWORD* end) {
  *start = 0;
  *end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

bool ClipboardHasText() {
  return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

// A typed character, Delete or a paste: the marks the selection touches go,
// the later ones move by what the edit inserted or took away.
LRESULT KeepMarksForTyping(const SEditSide& side, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam) {
  DWORD start = 0;
  DWORD end = 0;
  Selection(window, &start, &end);
  side.pane->RemoveMarksInRange(static_cast<int32_t>(start), static_cast<int32_t>(end));
  const LRESULT result = PassOn(side, window, message, wParam, lParam);
  DWORD after = 0;
  DWORD afterEnd = 0;
  Selection(window, &after, &afterEnd);
  int32_t delta = static_cast<int32_t>(after) - static_cast<int32_t>(end);
  if (message == WM_KEYDOWN && delta == 0)
    delta = -1;
  // Enter inserts a carriage return and a line feed before the caret.
  const bool enter = message == WM_CHAR && wParam == 13;
  int32_t from = static_cast<int32_t>(after) - (enter ? 2 : 0);
  // A paste longer than the selection leaves the caret past marks that
  // followed the selection; they move too.
  from = std::min(from, static_cast<int32_t>(end) + 1);
  side.pane->ShiftMarks(from, delta);
  InvalidateRect(window, nullptr, FALSE);
  return result;
}

// Cut and clear: nothing at all for an empty selection.
LRESULT KeepMarksForRemoval(const SEditSide& side, HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  DWORD start = 0;
  DWORD end = 0;
  Selection(window, &start, &end);
  if (start == end)
    return 0;
  side.pane->RemoveMarksInRange(static_cast<int32_t>(start), static_cast<int32_t>(end) - 1);
  const LRESULT result = PassOn(side, window, message, wParam, lParam);
  side.pane->ShiftMarks(static_cast<int32_t>(start),
                        static_cast<int32_t>(start) - static_cast<int32_t>(end));
  InvalidateRect(window, nullptr, FALSE);
  return result;
}

LRESULT Paint(const SEditSide& side, HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (dc != nullptr) {
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    PassOn(side, window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    if (side.source || !g_targetScrolling)
      side.pane->PaintMarks(dc);
    SelectObject(dc, old);
    EndPaint(window, &paint);
  }
  side.pane->SyncScrollBar(false);
  return 1;
}

void Gray(HMENU menu, UINT command) {
  EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
}

}  // namespace

// The panes' edits get the core's procedures; each keeps the edit class's
// own procedure to pass on what it does not consume.
void CTranslatorApp::SubclassPaneEdits() {
  m_sourceEditPrevious =
      m_sourcePane->SetEditProc(SourceEditWndProc, reinterpret_cast<LONG_PTR>(this));
  m_targetEditPrevious =
      m_targetPane->SetEditProc(TargetEditWndProc, reinterpret_cast<LONG_PTR>(this));
}

namespace {

// The context menu of a tap-and-hold at `point` (client coordinates).
void ShowContextMenu(CTranslatorApp& core, const SEditSide& side, HWND edit, POINT point) {
  SetFocus(edit);
  HMENU menu = LoadMenuW(core.m_resourceModule,
                         MAKEINTRESOURCEW(side.source ? kSourceMenuId : kTargetMenuId));
  if (menu == nullptr)
    return;
  ClientToScreen(edit, &point);
  DWORD start = 0;
  DWORD end = 0;
  Selection(edit, &start, &end);
  HMENU popup = GetSubMenu(menu, 0);
  if (popup == nullptr) {
    DestroyMenu(menu);
    return;
  }
  core.OwnerDrawPopupMenu(popup, side.source ? kSourceOwnerDrawnItems : kTargetOwnerDrawnItems);
  core.EnableRelatedSoftwareItems(popup);

  if (start == end) {
    Gray(popup, kCopy);
    Gray(popup, kCut);
    Gray(popup, kClear);
    if (side.source)
      Gray(popup, kTranslateSelection);
  }
  const bool empty = side.pane->GetTextLength() == 0;
  if (empty)
    Gray(popup, kSelectAll);
  if (!ClipboardHasText())
    Gray(popup, kPaste);
  if (!empty && SpeechIsSpeaking(core.m_speech)) {
    WCHAR mute[64] = {};
    if (LoadStringW(core.m_resourceModule, kMuteTextId, mute, 64) > 0) {
      MENUITEMINFOW item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_TYPE;
      item.fType = MFT_STRING;
      item.dwTypeData = mute;
      SetMenuItemInfoW(popup, kSay, FALSE, &item);
    }
    if (SpeechIsCancelled(core.m_speech))
      Gray(popup, kSay);
  }
  if (empty) {
    Gray(popup, kSay);
    Gray(popup, side.source ? kSaveSource : kSaveTarget);
    if (side.source)
      Gray(popup, kTranslateSelection);
  }

  const UINT command =
      static_cast<UINT>(TrackPopupMenuEx(popup, TPM_RETURNCMD, point.x, point.y, edit, nullptr));
  SendMessageW(edit, WM_COMMAND, command, 0);
  DestroyMenu(menu);
}

// The commands of both edits; `side.source` picks the source's table.
LRESULT EditCommand(CTranslatorApp& core, const SEditSide& side, HWND window, WPARAM wParam,
                    LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  const auto updateOwn = [&] {
    side.source ? core.UpdateSourceToolbar(false) : core.UpdateTargetToolbar(false);
  };
  const auto updateOther = [&] {
    side.source ? core.UpdateTargetToolbar(false) : core.UpdateSourceToolbar(false);
  };
  switch (command) {
    case kSay:
      if (!core.IsTalking()) {
        core.OnRelatedSoftwareCommand(wParam, lParam);
      } else if (SpeechIsSpeaking(core.m_speech)) {
        SpeechStop(core.m_speech);
      } else {
        CAppSettings& settings = core.GetSettings();
        const int language =
            side.source ? settings.LangIndex.Value() : settings.TargLangIndex.Value();
        core.Say(window, core.GetLangId(language));
      }
      break;
    case kUndo: {
      const LRESULT result = SendMessageW(window, EM_UNDO, 0, 0);
      updateOwn();
      return result;
    }
    case kCut:
    case kMenuCut:
      SendMessageW(window, WM_CUT, 0, 0);
      updateOther();
      return 0;
    case kCopy:
    case kMenuCopy:
      SendMessageW(window, WM_COPY, 0, 0);
      updateOther();
      return 0;
    case kPaste:
    case kMenuPaste:
      if (!side.source) {
        SendMessageW(window, WM_PASTE, 0, 0);
        return 0;
      }
      if (!ClipboardHasText())
        break;
      SendMessageW(window, WM_PASTE, 0, 0);
      if (core.GetSettings().AutoTranslate.Value() &&
          (core.m_worker == nullptr || !core.m_worker->IsBusy()))
        PostMessageW(core.m_mainWindow, WM_COMMAND, wendrel::kCmdTranslate, 0);
      return 0;
    case kClear:
      SendMessageW(window, WM_CLEAR, 0, 0);
      break;
    case kSelectAll:
    case kMenuSelectAll: {
      const LRESULT result = SendMessageW(window, EM_SETSEL, 0, static_cast<LPARAM>(-1));
      updateOwn();
      return result;
    }
    case kFindPhrases:
    case kDictionary:
    case kRelatedHelp:
    case kLearning:
      PostMessageW(core.m_mainWindow, WM_COMMAND, wParam, lParam);
      break;
    case kSaveSource:
    case kTranslateSelection:
      if (side.source)
        PostMessageW(core.m_mainWindow, WM_COMMAND, wParam, lParam);
      break;
    case kSaveTarget:
      if (!side.source)
        PostMessageW(core.m_mainWindow, WM_COMMAND, wParam, lParam);
      break;
    default:
      break;
  }
  return PassOn(side, window, WM_COMMAND, wParam, lParam);
}

LRESULT EditMessage(CTranslatorApp& core, const SEditSide& side, HWND window, UINT message,
                    WPARAM wParam, LPARAM lParam) {
  CTextEntry& pane = *side.pane;
  const bool hasMarks = pane.Marks().GetSize() > 0;
  switch (message) {
    case WM_SIZE: {
      // The edit lays out its formatting rectangle first; the scroll bar
      // then keeps it clear of itself.
      const LRESULT result = PassOn(side, window, message, wParam, lParam);
      pane.SyncScrollBar(true);
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = PassOn(side, window, message, wParam, lParam);
      CTextEntry::ActivatePane(&pane, false);
      return result;
    }
    case WM_PAINT:
      return Paint(side, window);
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (side.source || (item != nullptr && item->CtlType == ODT_MENU))
        return core.OnDrawItem(item);
      break;
    }
    case WM_MEASUREITEM:
      return core.OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (!side.source) {
        g_targetScrolling = LOWORD(wParam) != SB_ENDSCROLL;
        if (!g_targetScrolling && hasMarks)
          pane.Refresh();
      } else if (hasMarks) {
        pane.Refresh();
      }
      break;
    case WM_LBUTTONDOWN: {
      if (core.m_worker != nullptr && core.m_worker->IsBusy())
        break;
      SHRGINFO gesture{
          sizeof(SHRGINFO), window,
          POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))},
          SHRG_RETURNCMD};
      if (SHRecognizeGesture(&gesture) != GN_CONTEXTMENU) {
        const LRESULT result = PassOn(side, window, message, wParam, lParam);
        // A plain tap was lifted while the gesture waited, before the edit
        // saw the press: the edit gets the lift too, or it would keep the
        // pointer captured.
        if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0)
          PassOn(side, window, WM_LBUTTONUP, 0, lParam);
        return result;
      }
      ShowContextMenu(core, side, window, gesture.ptDown);
      return 0;
    }
    case WM_LBUTTONUP:
      if (core.GetSettings().UnfoundSelection.Value() == 0)
        pane.Refresh();
      side.source ? core.UpdateSourceToolbar(false) : core.UpdateTargetToolbar(false);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE && hasMarks)
        return KeepMarksForTyping(side, window, message, wParam, lParam);
      break;
    case WM_CHAR:
    case WM_PASTE:
      if (hasMarks)
        return KeepMarksForTyping(side, window, message, wParam, lParam);
      break;
    case WM_CUT:
    case WM_CLEAR:
      if (hasMarks)
        return KeepMarksForRemoval(side, window, message, wParam, lParam);
      break;
    case EM_UNDO:
      if (hasMarks) {
        pane.Marks().RemoveAll();
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case WM_COMMAND:
      return EditCommand(core, side, window, wParam, lParam);
    default:
      break;
  }
  return PassOn(side, window, message, wParam, lParam);
}

}  // namespace

LRESULT CTranslatorApp::SourceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_sourcePane == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return EditMessage(*this, SEditSide{m_sourcePane.get(), m_sourceEditPrevious, true}, window,
                     message, wParam, lParam);
}

LRESULT CTranslatorApp::TargetEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_targetPane == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return EditMessage(*this, SEditSide{m_targetPane.get(), m_targetEditPrevious, false}, window,
                     message, wParam, lParam);
}
