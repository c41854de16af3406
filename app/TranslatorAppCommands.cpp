// The main window's procedure: its messages, the command table, activation,
// closing, the menus before they open, the timers and the recent files.
#include "app/TranslatorApp.h"

#include "app/ModelessDialog.h"
#include "app/OptionsSheet.h"
#include "app/Pending.h"
#include "app/TranslatorAppWordGrabber.h"
#include "app/PromoScheduler.h"
#include "app/TranslatorAppDocuments.h"
#include "app/TranslatorAppMenus.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/SaveChangesDialog.h"
#include "app/SessionLog.h"
#include "app/TranslatorAppDirection.h"
#include "app/ui/DisplayUtils.h"
#include "app/ui/TextEntry.h"
#include "app/ui/TipOfTheDayDialog.h"
#include "platform/Format.h"
#include "platform/Handle.h"
#include "platform/Resource.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/Edit.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kCmdNew = 45027, kCmdOpen = 45028, kCmdSaveSourceAs = 45030, kCmdSaveTargetAs = 45031;
constexpr UINT kCmdSourceSave = 45032, kCmdTargetSave = 45033, kCmdAbout = 45001, kCmdOptions = 45006;
constexpr UINT kCmdHelp = 45008, kCmdClearText = 45000, kCmdUndo = 45010, kCmdEditCut = 45041;
constexpr UINT kCmdEditCopy = 45042, kCmdEditPaste = 45043, kCmdEditCopyAndClose = 45044;
constexpr UINT kCmdSelectAll = 45045, kCmdForward = 45046, kCmdBackward = 45047, kCmdTips = 45056;
constexpr UINT kCmdExit = 45061, kCmdTranslateSelection = 45062, kCmdRelatedHelp = 45017;
constexpr UINT kToolsButton = 45049, kEditButton = 45048;
constexpr int kFirstRecent = 100;

bool Focused(CTextEntry* pane) { return pane != nullptr && pane->Edit() != nullptr && GetFocus() == pane->Edit(); }

bool Empty(CTextEntry* pane) { return pane == nullptr || pane->GetTextLength() == 0; }

size_t TextLength(LPCWSTR text) {
  size_t n = 0;
  while (text != nullptr && text[n] != 0)
    ++n;
  return n;
}

bool SameText(LPCWSTR a, LPCWSTR b) {
  size_t i = 0;
  for (; a[i] != 0 && a[i] == b[i]; ++i) {
  }
  return a[i] == b[i];
}

void Gray(HMENU menu, UINT command, bool gray) {
  EnableMenuItem(menu, command, MF_BYCOMMAND | (gray ? MF_GRAYED : MF_ENABLED));
}

}  // namespace

LRESULT CTranslatorApp::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    return 0;
  case WM_DESTROY:
    FreePendingCommandLine();
    if (m_singleInstanceMutex != nullptr)
      CloseHandle(m_singleInstanceMutex);
    m_singleInstanceMutex = nullptr;
    SessionLog().Write(u"\r\n>>Destroy application\r\n");
    PostQuitMessage(0);
    return 0;
  case WM_ACTIVATE:
    OnActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    return 0;
  case WM_CLOSE:
    return OnClose(window, wParam, lParam);
  case WM_SETTINGCHANGE:
    if (wParam == SPI_SETSIPINFO) {
      if (m_panelInfoDepth == 0) {
        m_panelInfoDepth = 1;
        SIPINFO info{};
        info.cbSize = sizeof info;
        SHSipInfo(SPI_GETSIPINFO, 0, &info, 0);
        m_panelInfoDepth = 0;
      }
      if (m_panelInfoDepth == 0) {
        LayoutPanes();
        InvalidateRect(window, nullptr, TRUE);
      }
    } else if (wParam == SPI_SETCURRENTIM) {
      OnInputMethodChanged(this);
    }
    return 0;
  case WM_DRAWITEM: {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    return item != nullptr && item->CtlType == ODT_MENU ? OnDrawItem(item) : 0;
  }
  case WM_MEASUREITEM: {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (wParam == 406)
      return 1;
    return item != nullptr && item->CtlType == ODT_MENU ? OnMeasureItem(item) : 0;
  }
  case WM_WINDOWPOSCHANGED:
  case WM_NOTIFY:
    return 0;
  case WM_COPYDATA:
    return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
  case WM_HELP:
    ShowHelp(nullptr, nullptr);
    return 0;
  case WM_COMMAND:
    OnCommand(wParam, lParam);
    return 0;
  case WM_TIMER:
    OnTimer(wParam);
    return 0;
  case WM_INITMENUPOPUP:
    OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam));
    return 0;
  case wendrel::kMsgHidden:
    m_hideFlag = false;
    return 0;
  case wendrel::kMsgPromotionCheck:
    CheckPromotions(this);
    return 0;
  case wendrel::kMsgTranslationDone:
  case wendrel::kMsgTranslationFailed:
    return OnTranslationDone(message, wParam, lParam);
  case wendrel::kMsgSpeechDone:
  case wendrel::kMsgSpeechFailed:
    return OnSpeechDone(wParam, lParam);
  case wendrel::kMsgRelatedReply:
    if (m_relatedSoftware != nullptr)
      EndRelatedExchange();
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CTranslatorApp::OnCopyData(const COPYDATASTRUCT* data) {
  if (data == nullptr)
    return FALSE;
  if (data->dwData != wendrel::kCopyDataCommandLine)
    return TRUE;
  // The text must fill the block exactly: whole UTF-16 units, one NUL at
  // the end and none before it.
  const auto* text = static_cast<const WCHAR*>(data->lpData);
  if (text == nullptr || data->cbData < sizeof(WCHAR) || data->cbData % sizeof(WCHAR) != 0)
    return FALSE;
  const size_t units = data->cbData / sizeof(WCHAR);
  if (text[units - 1] != 0 || TextLength(text) != units - 1)
    return FALSE;
  FreePendingCommandLine();
  m_pendingCommandLine = new WCHAR[units];
  for (size_t i = 0; i < units; ++i)
    m_pendingCommandLine[i] = text[i];
  return TRUE;
}

void CTranslatorApp::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  CAppSettings& settings = GetSettings();
  if (command >= kFirstRecent && command < kFirstRecent + kRecentFileCount) {
    if (NewDocument(true)) {
      LoadPaneFromFile(this, m_sourcePane.get(), GetRecentFile(static_cast<int>(command) - kFirstRecent));
      m_sourcePane->SetModified(false);
      UpdateSourceToolbar(false);
    }
    return;
  }
  switch (command) {
  case wendrel::kCmdAutotranslate:
    settings.AutoTranslate =
        SendMessageW(m_sourcePane->Toolbar(), TB_ISBUTTONCHECKED, wendrel::kCmdAutotranslate, 0) != 0;
    break;
  case wendrel::kCmdTranslate:
    Translate(false);
    break;
  case wendrel::kCmdClear:
    m_sourcePane->SetText(u"");
    UpdateSourceToolbar(false);
    break;
  case wendrel::kCmdCopyAndClose:
  case kCmdEditCopyAndClose:
    if (!Empty(m_targetPane.get())) {
      m_copyAndClose = true;
      PostMessageW(m_mainWindow, WM_CLOSE, 0, 0);
      m_hideFlag = true;
      PostMessageW(m_mainWindow, wendrel::kMsgHidden, 0, 0);
    }
    break;
  case wendrel::kCmdCancelTranslation:
    if (m_worker != nullptr)
      m_worker->Cancel();
    break;
  case kCmdClearText:
    if (Focused(m_sourcePane.get())) {
      m_sourcePane->SetText(u"");
      UpdateSourceToolbar(false);
    } else if (Focused(m_targetPane.get())) {
      m_targetPane->SetText(u"");
      UpdateTargetToolbar(false);
    }
    break;
  case kCmdAbout: {
    WCHAR first[64], second[64], talking[64] = {}, title[256], productId[wendrel::kProductIdUnits];
    if (LoadStringW(m_resourceModule, LangNameId(0), first, 64) <= 0)
      first[0] = 0;
    if (LoadStringW(m_resourceModule, LangNameId(1), second, 64) <= 0)
      second[0] = 0;
    wsprintfW(title, u"Pembrolite Translator 2008 %s-%s", first, second);
    if (IsTalking()) {
      WCHAR word[48];
      if (LoadStringW(m_resourceModule, 249, word, 48) <= 0)
        word[0] = 0;
      wsprintfW(talking, u" %s", word);
    }
    ShowAboutDialog(m_mainWindow, title, GetProductId(productId), settings.InterfaceLang.Value() & 0x3FF, nullptr,
                    talking);
    break;
  }
  case kCmdOptions:
    ShowOptionsSheet(this);
    break;
  case kCmdHelp:
    ShowHelp(nullptr, nullptr);
    break;
  case kCmdUndo:
  case kCmdEditCut:
  case kCmdEditCopy:
  case kCmdEditPaste:
  case kCmdSelectAll:
    if (Focused(m_sourcePane.get()))
      PostMessageW(m_sourcePane->Edit(), WM_COMMAND, wParam, lParam);
    else if (Focused(m_targetPane.get()))
      PostMessageW(m_targetPane->Edit(), WM_COMMAND, wParam, lParam);
    break;
  case 45015:
  case 45016:
  case 45060:
    OnRelatedSoftwareCommand(wParam, lParam);
    break;
  case kCmdRelatedHelp: {
    WCHAR page[MAX_PATH];
    wsprintfW(page, u"%s-Related.htm", GetHelpPageStem());
    ShowHelp(page, u"");
    break;
  }
  case kCmdNew:
    NewDocument(false);
    break;
  case kCmdOpen:
    if (NewDocument(true)) {
      m_pathBuffer[0] = 0;
      m_fileDialogUp = true;
      if (BrowseForOpenFile(m_mainWindow, m_pathBuffer, MAX_PATH)) {
        LoadPaneFromFile(this, m_sourcePane.get(), m_pathBuffer);
        m_sourcePane->SetModified(false);
        m_targetPane->SetText(u"");
        m_targetPane->SetModified(false);
        UpdateSourceToolbar(false);
        UpdateTargetToolbar(false);
        AddRecentFile(m_pathBuffer);
        LayoutPanes();
      }
      m_fileDialogUp = false;
    }
    break;
  case kCmdSaveSourceAs:
    m_pathBuffer[0] = 0;
    m_fileDialogUp = true;
    if (BrowseForSaveFile(m_mainWindow, m_pathBuffer, MAX_PATH)) {
      SavePaneToFile(this, m_sourcePane.get(), m_pathBuffer);
      m_sourcePane->SetModified(false);
      AddRecentFile(m_pathBuffer);
      LayoutPanes();
    }
    m_fileDialogUp = false;
    break;
  case kCmdSaveTargetAs:
    m_pathBuffer[0] = 0;
    if (BrowseForSaveFile(m_mainWindow, m_pathBuffer, MAX_PATH)) {
      SavePaneToFile(this, m_targetPane.get(), m_pathBuffer);
      m_targetPane->SetModified(false);
      LayoutPanes();
    }
    break;
  case kCmdSourceSave:
    SaveText(m_sourcePane.get(), false);
    break;
  case kCmdTargetSave:
    SaveText(m_targetPane.get(), false);
    break;
  case kCmdForward:
    SetDirection(ForwardDirection());
    break;
  case kCmdBackward:
    SetDirection(BackwardDirection());
    break;
  case kCmdTips: {
    uint8_t showTips = settings.ShowTips.Value() ? 1 : 0;
    ShowTipsDialog(kTipDialogTemplate, m_mainWindow, nullptr, kFirstTipString, kTipStringCount, m_resourceModule,
                   &showTips, settings.InterfaceLang.Value() & 0x3FF);
    settings.ShowTips = showTips != 0;
    break;
  }
  case kCmdExit: {
    int x = 0, y = 0;
    bool docked = false;
    if (WordGrabberState(m_wordGrabber, &x, &y, &docked)) {
      const int scale = m_wideScreen ? 2 : 1;
      settings.Popup_InTop = docked;
      settings.Popup_X = x / scale;
      settings.Popup_Y = y / scale;
    }
    SendMessageW(m_mainWindow, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(m_mainWindow));
    SendMessageW(m_mainWindow, WM_CLOSE, 0, 0);
    break;
  }
  case kCmdTranslateSelection:
    Translate(true);
    break;
  default:
    break;
  }
}

void CTranslatorApp::OnActivate(WORD state, HWND other) {
  CAppSettings& settings = GetSettings();
  const bool fromOtherApplication =
      other == nullptr || GetWindowThreadProcessId(other, nullptr) != GetWindowThreadProcessId(m_mainWindow, nullptr);
  if (state == 1 && fromOtherApplication && (m_worker == nullptr || !m_worker->IsBusy()))
    PostMessageW(m_mainWindow, wendrel::kMsgPromotionCheck, 0, 0);
  UpdateTargetToolbar(false);
  UpdateSourceToolbar(false);
  if ((settings.Popup_Enabled.Value() || m_pendingCommandLine != nullptr) && m_sourcePane != nullptr &&
      m_sourcePane->IsCreated() && state != 0) {
    if (m_hideFlag) {
      ShowWindow(m_mainWindow, SW_HIDE);
      ShowWindow(m_mainWindow, SW_SHOWNOACTIVATE);
      SetWindowPos(m_mainWindow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (!m_fileDialogUp && fromOtherApplication) {
      if (m_pendingCommandLine != nullptr) {
        ProcessCommandLine(CommandLineArguments(m_pendingCommandLine).c_str());
        FreePendingCommandLine();
      } else if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        SetFocus(m_sourcePane->Edit());
        m_sourcePane->SetText(u"");
        SendMessageW(m_sourcePane->Edit(), WM_COMMAND, kCmdEditPaste, 0);
      }
    } else if (!Focused(m_sourcePane.get()) && !Focused(m_targetPane.get())) {
      ShowSip(false);
    }
  }
  if (settings.Popup_Enabled.Value() && fromOtherApplication) {
    const bool show = state == 0 || m_hideFlag;
    ShowWordGrabber(m_wordGrabber, show);
    if (m_worker != nullptr)
      m_worker->SetBackgroundPriority(show);
  }
  if (state == 0) {
    m_focusAtDeactivation = GetFocus();
  } else if (state == 1) {
    if (m_progressDialog != nullptr && m_progressDialog->IsVisible())
      m_progressDialog->Activate();
    else if (m_focusAtDeactivation != nullptr)
      SetFocus(m_focusAtDeactivation);
  }
  SendMessageW(m_mainWindow, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  UpdateSip();
}

LRESULT CTranslatorApp::OnClose(HWND window, WPARAM wParam, LPARAM lParam) {
  if (!m_copyAndClose) {
    if (m_sourcePane->IsModified() && !NewDocument(true))
      return 0;
  } else {
    if (m_targetPane->IsModified()) {
      WCHAR title[128], text[512], format[256];
      if (LoadStringW(m_resourceModule, 57713, title, 128) <= 0)
        title[0] = 0;
      LPCWSTR fileName = m_targetPane->FileName().c_str();
      if (fileName == nullptr || fileName[0] == 0) {
        if (LoadStringW(m_resourceModule, 57715, text, 512) <= 0)
          text[0] = 0;
      } else {
        const WCHAR* slash = FindLastChar(fileName, u'\\');
        if (LoadStringW(m_resourceModule, 57714, format, 256) <= 0)
          format[0] = 0;
        wsprintfW(text, format, slash != nullptr ? slash + 1 : fileName);
      }
      m_targetPane->UpdateActiveFrame(true, false);
      const int answer = ShowSaveChangesPrompt(kSaveChangesTemplate, SDialogHost{m_resourceModule, m_mainWindow}, title, text);
      if (answer == 2) {
        m_copyAndClose = false;
        return 0;
      }
      if (answer == 6 || answer == 9) {
        if (!SaveText(m_targetPane.get(), answer == 9)) {
          m_copyAndClose = false;
          return 0;
        }
      }
    }
    SendMessageW(m_targetPane->Edit(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
    SendMessageW(m_targetPane->Edit(), WM_COMMAND, kCmdEditCopy, 0);
  }
  return DefWindowProcW(window, WM_CLOSE, wParam, lParam);
}

void CTranslatorApp::OnInitMenuPopup(HMENU menu, WORD button) {
  const bool busy = m_worker != nullptr && m_worker->IsBusy();
  CAppSettings& settings = GetSettings();
  if (button == kToolsButton) {
    BuildRecentFilesMenu(menu);
    Gray(menu, kCmdSaveTargetAs, Empty(m_targetPane.get()) || busy);
    Gray(menu, kCmdSaveSourceAs, Empty(m_sourcePane.get()) || busy);
    Gray(menu, kCmdNew, busy);
    Gray(menu, kCmdOpen, busy);
    Gray(menu, kCmdOptions, busy);
    WCHAR first[64], second[64], text[160];
    if (LoadStringW(m_resourceModule, LangNameId(ForwardDirection()), first, 64) <= 0)
      first[0] = 0;
    if (LoadStringW(m_resourceModule, LangNameId(BackwardDirection()), second, 64) <= 0)
      second[0] = 0;
    wsprintfW(text, u"%s->%s", first, second);
    SetOwnerDrawnItemText(this, menu, kCmdForward, text);
    wsprintfW(text, u"%s->%s", second, first);
    SetOwnerDrawnItemText(this, menu, kCmdBackward, text);
    RebuildMenuImages(this, menu);
    EnableRelatedSoftwareItems(menu);
    CheckMenuItem(menu, kCmdForward,
                  MF_BYCOMMAND | (settings.LangIndex.Value() == ForwardDirection() ? MF_CHECKED : MF_UNCHECKED));
    Gray(menu, kCmdForward, busy);
    CheckMenuItem(menu, kCmdBackward,
                  MF_BYCOMMAND | (settings.LangIndex.Value() == BackwardDirection() ? MF_CHECKED : MF_UNCHECKED));
    Gray(menu, kCmdBackward, busy);
  } else if (button == kEditButton) {
    const bool source = Focused(m_sourcePane.get());
    const bool target = Focused(m_targetPane.get());
    if (!source && !target) {
      for (UINT command : {kCmdEditCopy, kCmdEditCut, kCmdEditPaste, kCmdClearText, kCmdEditCopyAndClose,
                           kCmdSelectAll, kCmdUndo})
        Gray(menu, command, true);
      return;
    }
    CTextEntry* pane = source ? m_sourcePane.get() : m_targetPane.get();
    DWORD start = 0, end = 0;
    SendMessageW(pane->Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool cannotUndo = SendMessageW(pane->Edit(), EM_CANUNDO, 0, 0) == 0;
    if (target) {
      const bool empty = Empty(m_targetPane.get()) || busy;
      Gray(menu, kCmdEditCopyAndClose, empty);
      Gray(menu, kCmdClearText, empty);
      Gray(menu, kCmdSelectAll, empty);
    } else {
      Gray(menu, kCmdEditCopyAndClose, true);
      const bool empty = Empty(m_sourcePane.get()) || busy;
      Gray(menu, kCmdClearText, empty);
      Gray(menu, kCmdSelectAll, empty);
    }
    Gray(menu, kCmdUndo, cannotUndo || busy);
    Gray(menu, kCmdEditCopy, start == end || busy);
    Gray(menu, kCmdEditCut, start == end || busy);
    Gray(menu, kCmdEditPaste, !IsClipboardFormatAvailable(CF_UNICODETEXT) || busy);
  }
}

void CTranslatorApp::OnTimer(UINT_PTR id) {
  if (id == 1) {
    KillTimer(m_mainWindow, 1);
  } else if (id == wendrel::kIdleTimerId) {
    if (GetSettings().AutoTranslateTimer.Value() && m_idleTimerArmed && !Empty(m_sourcePane.get()) &&
        !m_sourceTranslated && !WordGrabberDocked(m_wordGrabber) && m_worker != nullptr && !m_worker->IsBusy() &&
        GetForegroundWindow() == m_mainWindow) {
      m_sourceTranslated = true;
      PostMessageW(m_mainWindow, WM_COMMAND, wendrel::kCmdTranslate, 0);
    }
  }
}

LPCWSTR CTranslatorApp::GetRecentFile(int i) {
  if (i < 0 || i >= kRecentFileCount)
    return u"";
  return GetSettings().RecentFile[i].Value();
}

void CTranslatorApp::SetRecentFile(LPCWSTR path, int i) {
  if (i >= 0 && i < kRecentFileCount)
    GetSettings().RecentFile[i] = path;
}

int CTranslatorApp::AddRecentFile(LPCWSTR path) {
  for (int i = 0; i < kRecentFileCount; ++i) {
    LPCWSTR entry = GetRecentFile(i);
    if (entry[0] != 0 && SameText(entry, path))
      return i;
  }
  CAppSettings& settings = GetSettings();
  for (int i = kRecentFileCount - 1; i > 0; --i)
    settings.RecentFile[i] = settings.RecentFile[i - 1];
  settings.RecentFile[0] = path;
  return 0;
}

void CTranslatorApp::BuildRecentFilesMenu(HMENU menu) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
  if (GetMenuItemInfoW(menu, 5, TRUE, &item) && item.hSubMenu != nullptr) {
    if ((item.fType & MFT_OWNERDRAW) != 0 && item.dwItemData != 0)
      FreeMenuText(this, reinterpret_cast<WCHAR*>(item.dwItemData));
    DeleteMenu(menu, 5, MF_BYPOSITION);
  }
  const bool busy = m_worker != nullptr && m_worker->IsBusy();
  HMENU recent = nullptr;
  for (int i = 0; i < kRecentFileCount; ++i) {
    LPCWSTR path = GetRecentFile(i);
    if (path[0] == 0)
      continue;
    if (recent == nullptr)
      recent = CreatePopupMenu();
    if (recent == nullptr)
      return;
    MENUITEMINFOW entry{};
    entry.cbSize = sizeof entry;
    entry.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA | MIIM_STATE;
    entry.fType = MFT_OWNERDRAW;
    entry.fState = busy ? MFS_GRAYED : MFS_ENABLED;
    entry.wID = static_cast<UINT>(kFirstRecent + i);
    entry.dwItemData = reinterpret_cast<ULONG_PTR>(path);
    InsertMenuItemW(recent, static_cast<UINT>(GetMenuItemCount(recent)), TRUE, &entry);
  }
  if (recent == nullptr)
    return;
  WCHAR title[64];
  if (LoadStringW(m_resourceModule, 353, title, 64) <= 0)
    title[0] = 0;
  MENUITEMINFOW entry{};
  entry.cbSize = sizeof entry;
  entry.fMask = MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
  entry.fType = MFT_OWNERDRAW;
  entry.hSubMenu = recent;
  entry.dwItemData = reinterpret_cast<ULONG_PTR>(CopyMenuText(this, title));
  InsertMenuItemW(menu, 5, TRUE, &entry);
}
