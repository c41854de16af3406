// The main window, its two panes and the splitter bar between them.
#include "app/TranslatorApp.h"

#include "app/OptionsSheet.h"
#include "app/Pending.h"
#include "app/ui/TextEntry.h"
#include "platform/Resource.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/Toolbar.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace {

constexpr WCHAR kSplitterClass[] = u"Splitter";
constexpr UINT kSourceStrip = 641, kSourceStripDisabled = 642, kTargetStrip = 660, kTargetStripDisabled = 643;
constexpr UINT kSourceHiRes = 670, kSourceHiResDisabled = 672, kTargetHiRes = 671, kTargetHiResDisabled = 673;
constexpr UINT kSourceFirstTip = 57690, kTargetFirstTip = 57700;

TBBUTTON Button(int image, int command, BYTE style = 0, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON button{};
  button.iBitmap = image;
  button.idCommand = command;
  button.fsState = state;
  button.fsStyle = style;
  return button;
}

// The two toolbar tables, filled once per run.
TBBUTTON g_sourceButtons[8];
TBBUTTON g_targetButtons[6];
bool g_buttonsFilled = false;

void FillToolbarTables(bool autoTranslate) {
  if (g_buttonsFilled)
    return;
  g_buttonsFilled = true;
  const BYTE autoState = static_cast<BYTE>(TBSTATE_ENABLED | (autoTranslate ? TBSTATE_CHECKED : 0));
  g_sourceButtons[0] = Button(0, wendrel::kCmdAutotranslate, TBSTYLE_CHECK, autoState);
  g_sourceButtons[1] = Button(1, wendrel::kCmdTranslate);
  g_sourceButtons[2] = Button(2, wendrel::kCmdCut);
  g_sourceButtons[3] = Button(3, wendrel::kCmdCopy);
  g_sourceButtons[4] = Button(4, wendrel::kCmdPaste);
  g_sourceButtons[5] = Button(5, wendrel::kCmdSave);
  g_sourceButtons[6] = Button(6, wendrel::kCmdClear);
  g_sourceButtons[7] = Button(7, wendrel::kCmdSay);
  g_targetButtons[0] = Button(0, wendrel::kCmdCut);
  g_targetButtons[1] = Button(1, wendrel::kCmdCopy);
  g_targetButtons[2] = Button(2, wendrel::kCmdPaste);
  g_targetButtons[3] = Button(3, wendrel::kCmdCopyAndClose);
  g_targetButtons[4] = Button(4, wendrel::kCmdSave);
  g_targetButtons[5] = Button(5, wendrel::kCmdSay);
}

LRESULT SourcePaneHandler(WPARAM wParam, LONG_PTR context) {
  return reinterpret_cast<CTranslatorApp*>(context)->OnSourcePaneCommand(wParam);
}

LRESULT TargetPaneHandler(WPARAM wParam, LONG_PTR context) {
  return reinterpret_cast<CTranslatorApp*>(context)->OnTargetPaneCommand(wParam);
}

CTranslatorApp* CoreOf(HWND window) {
  return reinterpret_cast<CTranslatorApp*>(GetWindowLongPtrW(window, GWL_USERDATA));
}

void StoreCoreOnCreate(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_CREATE && lParam != 0) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
}

// Pixel rows (or columns) of the bar in a system colour, each a line of
// one pixel across the whole bar.
void PaintBand(HDC dc, bool horizontal, const RECT& client, int from, int to, int colour) {
  if (to < from)
    return;
  HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
  const RECT band = horizontal ? RECT{client.left, from, client.right, to + 1} : RECT{from, client.top, to + 1, client.bottom};
  FillRect(dc, &band, brush);
  DeleteObject(brush);
}

}  // namespace

LRESULT CTranslatorApp::MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StoreCoreOnCreate(window, message, lParam);
  CTranslatorApp* core = CoreOf(window);
  return core != nullptr ? core->WindowProc(window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CTranslatorApp::SplitterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StoreCoreOnCreate(window, message, lParam);
  CTranslatorApp* core = CoreOf(window);
  return core != nullptr ? core->SplitterProc(window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CTranslatorApp::SourceEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CTranslatorApp* core = CoreOf(window);
  return core != nullptr ? core->SourceEditProc(window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CTranslatorApp::TargetEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CTranslatorApp* core = CoreOf(window);
  return core != nullptr ? core->TargetEditProc(window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

bool CTranslatorApp::CreateWindows() {
  WNDCLASSW mainClass{};
  mainClass.style = CS_HREDRAW | CS_VREDRAW;
  mainClass.lpfnWndProc = MainWndProc;
  mainClass.hInstance = m_resourceModule;
  if (m_icon == nullptr)
    m_icon = LoadIconW(nullptr, MAKEINTRESOURCEW(wendrel::kIconId));
  mainClass.hIcon = m_icon;
  mainClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
  mainClass.lpszClassName = GetWindowClassName();
  RegisterClassW(&mainClass);
  m_mainWindow = CreateWindowExW(0, GetWindowClassName(), GetCaption(), WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, m_resourceModule, this);
  if (m_mainWindow == nullptr)
    return false;

  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  InitCommonControlsEx(&controls);

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = m_mainWindow;
  bar.nToolBarId = static_cast<UINT>(MenuBarId());
  bar.hInstRes = m_resourceModule;
  m_menuBarWindow = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;

  RECT area{};
  GetWindowRect(m_mainWindow, &area);
  area.bottom -= MenuBarHeight();
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  m_sourcePane->Create(m_mainWindow, 0, 0, width, height);
  m_targetPane->Create(m_mainWindow, 0, height, width, height);
  if (m_menuBarWindow != nullptr)
    MoveWindow(m_mainWindow, area.left, area.top, area.right, area.bottom, FALSE);

  FillToolbarTables(GetSettings().AutoTranslate.Value());
  m_sourcePane->AddToolbarButtons(m_resourceModule, kSourceStrip, kSourceStripDisabled, g_sourceButtons, 8,
                                  kSourceFirstTip);
  m_targetPane->AddToolbarButtons(m_resourceModule, kTargetStrip, kTargetStripDisabled, g_targetButtons, 6,
                                  kTargetFirstTip);
  m_sourcePane->SetNotifyTarget(SourcePaneHandler, reinterpret_cast<LONG_PTR>(this));
  m_targetPane->SetNotifyTarget(TargetPaneHandler, reinterpret_cast<LONG_PTR>(this));

  WNDCLASSW splitterClass{};
  splitterClass.style = CS_HREDRAW | CS_VREDRAW;
  splitterClass.lpfnWndProc = SplitterWndProc;
  splitterClass.lpszClassName = kSplitterClass;
  RegisterClassW(&splitterClass);
  m_splitterWindow = CreateWindowExW(0, kSplitterClass, nullptr, WS_CHILD | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, m_mainWindow, nullptr, nullptr, this);

  LoadOptionsTabImages(m_resourceModule, m_wideScreen);
  SubclassPaneEdits();
  SetFocus(m_sourcePane->Edit());
  if (m_wideScreen)
    LoadHiResImages();
  LayoutPanes();
  CreateFonts();
  return true;
}

int CTranslatorApp::CurrentSplitSetting() {
  CAppSettings& settings = GetSettings();
  const bool portrait = GetSystemMetrics(SM_CXSCREEN) < GetSystemMetrics(SM_CYSCREEN);
  const bool panel = InputPanelShown();
  if (portrait)
    return panel ? settings.MiddleYKbd.Value() : settings.MiddleYNoKbd.Value();
  return panel ? settings.MiddleYKbdRotated.Value() : settings.MiddleYNoKbdRotated.Value();
}

void CTranslatorApp::SetCurrentSplitSetting(int value) {
  CAppSettings& settings = GetSettings();
  const bool portrait = GetSystemMetrics(SM_CXSCREEN) < GetSystemMetrics(SM_CYSCREEN);
  const bool panel = InputPanelShown();
  if (portrait)
    (panel ? settings.MiddleYKbd : settings.MiddleYNoKbd) = value;
  else
    (panel ? settings.MiddleYKbdRotated : settings.MiddleYNoKbdRotated) = value;
}

bool CTranslatorApp::InputPanelShown() {
  SIPINFO info{};
  info.cbSize = sizeof info;
  return SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) && (info.fdwFlags & SIPF_ON) != 0;
}

void CTranslatorApp::LayoutPanes() {
  if (m_mainWindow == nullptr)
    return;
  CAppSettings& settings = GetSettings();
  SIPINFO info{};
  info.cbSize = sizeof info;
  bool panel = false;
  // A panel state that knows no desktop yet (no input panel host has told
  // it one) counts as unreadable: the window keeps its size.
  if (SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) && info.rcVisibleDesktop.right > info.rcVisibleDesktop.left &&
      info.rcVisibleDesktop.bottom > info.rcVisibleDesktop.top) {
    panel = (info.fdwFlags & SIPF_ON) != 0;
    const int barHeight = panel ? 0 : MenuBarHeight();
    const RECT& desk = info.rcVisibleDesktop;
    SetWindowPos(m_mainWindow, nullptr, desk.left, desk.top, desk.right - desk.left,
                 desk.bottom - desk.top - barHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT client{};
  GetClientRect(m_mainWindow, &client);
  const SSplitPlace place = PlaceSplit(client, CurrentSplitSetting(), settings.MiddleX.Value(),
                                       GetSystemMetrics(SM_CXVSCROLL), m_wideScreen);
  SetCurrentSplitSetting(place.y);
  settings.MiddleX = place.x;
  if (!panel)
    settings.MiddleYKbd = settings.MiddleYNoKbd.Value() < settings.MiddleYKbd.Value() ? settings.MiddleYNoKbd.Value()
                                                                                      : settings.MiddleYKbd.Value();
  else
    settings.MiddleYNoKbd = settings.MiddleYNoKbd.Value() > settings.MiddleYKbd.Value() ? settings.MiddleYNoKbd.Value()
                                                                                        : settings.MiddleYKbd.Value();
  const int g = place.thickness;
  const UINT barFlags = SWP_NOZORDER | SWP_NOOWNERZORDER;
  if (!settings.VerticalSplitter.Value()) {
    m_sourcePane->Layout(client.left, client.top, client.right, place.y);
    SetWindowPos(m_splitterWindow, nullptr, 0, place.y, client.right, g, barFlags);
    m_targetPane->Layout(0, place.y + g, client.right, client.bottom - (place.y + g));
  } else {
    m_sourcePane->Layout(client.left, client.top, place.x, client.bottom);
    SetWindowPos(m_splitterWindow, nullptr, place.x, 0, g, client.bottom, barFlags);
    m_targetPane->Layout(place.x + g, 0, client.right - (place.x + g), client.bottom);
  }
}

SSplitPlace PlaceSplit(const RECT& client, int y, int x, int scrollBarWidth, bool wideScreen) {
  SSplitPlace place{};
  place.thickness = wideScreen ? 8 : 4;
  const int smallest = wideScreen ? 80 : 40;
  const int below = wideScreen ? 82 : 41;
  if (y >= client.bottom - below)
    y = client.bottom - below;
  if (y < smallest)
    y = smallest;
  const int s = 3 * scrollBarWidth;
  if (x >= client.right - s - 8)
    x = client.right - s - 8;
  if (x < s)
    x = s;
  place.y = y;
  place.x = x;
  return place;
}

int CTranslatorApp::MenuBarHeight() {
  if (m_menuBarHeight == 0 && m_menuBarWindow != nullptr) {
    RECT bar{};
    GetWindowRect(m_menuBarWindow, &bar);
    m_menuBarHeight = bar.bottom - bar.top;
  }
  return m_menuBarHeight;
}

int CTranslatorApp::MenuBarId() { return wendrel::kMenuBarId; }
HFONT CTranslatorApp::GetSourceFont() { return m_sourceFont; }

void CTranslatorApp::LoadHiResImages() { LoadHiResPaneImages(); }

void CTranslatorApp::LoadHiResPaneImages() {
  m_sourcePane->LoadHiResToolbarImages(kSourceHiRes, kSourceHiResDisabled);
  m_targetPane->LoadHiResToolbarImages(kTargetHiRes, kTargetHiResDisabled);
}

LRESULT CTranslatorApp::SplitterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool sideBySide = GetSettings().VerticalSplitter.Value();
  switch (message) {
  case WM_PAINT: {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    SetBkMode(dc, TRANSPARENT);
    const bool horizontal = !sideBySide;
    const int first = horizontal ? client.top : client.left;
    const int last = horizontal ? client.bottom : client.right;
    PaintBand(dc, horizontal, client, first, first, COLOR_BTNFACE);
    PaintBand(dc, horizontal, client, first + 1, first + 1, COLOR_BTNHIGHLIGHT);
    PaintBand(dc, horizontal, client, first + 2, last - 3, COLOR_BTNFACE);
    PaintBand(dc, horizontal, client, last - 2, last - 2, COLOR_BTNSHADOW);
    PaintBand(dc, horizontal, client, last - 1, last - 1, COLOR_WINDOWFRAME);
    EndPaint(window, &paint);
    return 0;
  }
  case WM_LBUTTONDOWN:
    m_dragging = true;
    m_grabOffset = sideBySide ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<SHORT>(HIWORD(lParam));
    SetCapture(window);
    return 0;
  case WM_MOUSEMOVE:
    if (m_dragging) {
      POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      MapWindowPoints(window, m_mainWindow, &point, 1);
      if (sideBySide)
        GetSettings().MiddleX = point.x - m_grabOffset;
      else
        SetCurrentSplitSetting(point.y - m_grabOffset);
      LayoutPanes();
      UpdateWindow(window);
      m_sourcePane->Refresh();
      m_targetPane->Refresh();
    }
    return 0;
  case WM_LBUTTONUP:
    if (m_dragging) {
      ReleaseCapture();
      m_dragging = false;
    }
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

void CTranslatorApp::CreateFonts() {
  // The panes own their fonts: each SetFont deletes the one it replaces.
  for (int pane = 0; pane < 2; ++pane) {
    WCHAR face[LF_FACESIZE] = {};
    int size = 14;
    bool clearType = false;
    GetFontSettings(pane, face, &size, &clearType);
    HFONT font = CreateFontW(m_wideScreen ? -2 * size : -size, 0, 0, 0, 400, 0, 0, 0, 1, 6, 0,
                             clearType ? 5 : 4, 2, face);
    if (pane == 0) {
      m_sourceFont = font;
      m_sourcePane->SetFont(font);
    } else {
      m_targetFont = font;
      m_targetPane->SetFont(font);
    }
  }
}
