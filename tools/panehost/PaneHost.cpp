#include "tools/panehost/PaneHost.h"

#include <string>

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr int kSourceStrip = 641, kSourceDisabledStrip = 642;
constexpr int kTargetStrip = 660, kTargetDisabledStrip = 643;
constexpr int kSourceHiResStrip = 670, kSourceHiResDisabledStrip = 672;
constexpr int kTargetHiResStrip = 671, kTargetHiResDisabledStrip = 673;
constexpr UINT kSourceTips = 57690, kTargetTips = 57700;
constexpr int kSourceSayImage = 7, kTargetSayImage = 5;
// The split position: pixels from the top of the client area (doubled on
// wide screens), as a translator without stored settings starts.
constexpr int kMiddleY = 132;

constexpr char16_t kSourceText[] =
    u"El viejo farero de Cabo Vidrio sub\u00eda cada tarde los ciento doce pelda\u00f1os de la torre. "
    u"Encend\u00eda la gran l\u00e1mpara, limpiaba los cristales con un pa\u00f1o de lana y miraba los barcos "
    u"que volv\u00edan a la bah\u00eda antes de la noche.\r\n"
    u"Los pescadores lo llamaban T\u00edo Blas. Nadie sab\u00eda su edad, pero todos conoc\u00edan su voz, "
    u"porque en los d\u00edas de niebla tocaba la campana del rompeolas hasta que el \u00faltimo bote "
    u"llegaba al muelle.\r\n"
    u"Un invierno el mar se llev\u00f3 la campana. Al d\u00eda siguiente T\u00edo Blas baj\u00f3 al pueblo, "
    u"pidi\u00f3 prestada una olla de cobre al herrero y la colg\u00f3 en el mismo lugar. Desde entonces "
    u"los barcos vuelven a casa guiados por el sonido de una olla.";

constexpr char16_t kTargetText[] =
    u"The old lighthouse keeper of Cabo Vidrio climbed the hundred and twelve steps of the tower every "
    u"evening. He lit the great lamp, cleaned the panes with a woollen cloth and watched the boats "
    u"that came back to the bay before the night.\r\n"
    u"The fishermen called him T\u00edo\r\nBlas. Nobody knew his age, but everybody knew his voice, "
    u"because on days of fog he rang the bell of the rompeolas until the last boat reached the quay.\r\n"
    u"One winter the sea took the bell away. The next day he went down to the village, borrowed a "
    u"copper pot from the blacksmith and hung it in the same place. Since then the boats come home "
    u"guided by the sound of a pot.";

// The three words the translation marks (the second across a line break).
constexpr const char16_t* kMarkedWords[] = {u"Vidrio", u"T\u00edo\r\nBlas", u"rompeolas"};

const TBBUTTON kSourceButtons[] = {
    {0, kCommandAutoTranslate, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
    {1, kCommandTranslate, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {2, kCommandCut, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {3, kCommandCopy, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {4, kCommandPaste, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {5, kCommandSave, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {6, kCommandClear, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {7, kCommandSay, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
};
const TBBUTTON kTargetButtons[] = {
    {0, kCommandCut, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {1, kCommandCopy, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {2, kCommandPaste, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {3, kCommandCopyAndClose, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {4, kCommandSave, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {5, kCommandSay, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
};

bool IsWide() { return GetSystemMetrics(SM_CXSCREEN) >= 480; }

void FillRow(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

}  // namespace

CPaneHost::~CPaneHost() { Destroy(); }

const char16_t* CPaneHost::SourceText() { return kSourceText; }
const char16_t* CPaneHost::TargetText() { return kTargetText; }

bool CPaneHost::Create(HINSTANCE instance, int show) {
  m_instance = instance;
  RegisterControlClasses();
  InitCommonControls();
  WNDCLASSW cls{};
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = instance;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
  cls.lpszClassName = kPaneHostClass;
  RegisterClassW(&cls);
  cls.style = CS_HREDRAW | CS_VREDRAW;
  cls.lpfnWndProc = SplitterProc;
  cls.lpszClassName = kPaneHostSplitterClass;
  RegisterClassW(&cls);
  m_window = CreateWindowExW(0, kPaneHostClass, u"Panes", WS_POPUP | WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
  if (m_window == nullptr)
    return false;
  RECT client{};
  GetClientRect(m_window, &client);
  const bool made = m_source.Create(m_window, 0, 0, client.right, client.bottom) &
                    m_target.Create(m_window, 0, client.bottom, client.right, client.bottom);
  AddButtons();
  m_source.SetNotifyTarget(OnSourceCommand, reinterpret_cast<LONG_PTR>(this));
  m_target.SetNotifyTarget(OnTargetCommand, reinterpret_cast<LONG_PTR>(this));
  m_source.SetFontFace(u"Tahoma", 12, true);
  m_target.SetFontFace(u"Tahoma", 12, true);
  m_splitter = CreateWindowExW(0, kPaneHostSplitterClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window,
                               nullptr, instance, this);
  m_source.SetText(kSourceText);
  ShowTranslation();
  m_source.SetModified(false);
  m_target.SetModified(false);
  LayoutPanes();
  ShowWindow(m_window, show);
  SetFocus(m_source.Edit());
  UpdateWindow(m_window);
  return made && m_splitter != nullptr && m_source.IsCreated() && m_target.IsCreated();
}

void CPaneHost::AddButtons() {
  m_source.AddToolbarButtons(m_instance, kSourceStrip, kSourceDisabledStrip, kSourceButtons,
                             static_cast<int32_t>(std::size(kSourceButtons)), kSourceTips);
  m_target.AddToolbarButtons(m_instance, kTargetStrip, kTargetDisabledStrip, kTargetButtons,
                             static_cast<int32_t>(std::size(kTargetButtons)), kTargetTips);
  if (IsWide()) {
    m_source.LoadHiResToolbarImages(kSourceHiResStrip, kSourceHiResDisabledStrip);
    m_target.LoadHiResToolbarImages(kTargetHiResStrip, kTargetHiResDisabledStrip);
  }
}

void CPaneHost::Destroy() {
  if (m_window != nullptr && IsWindow(m_window))
    DestroyWindow(m_window);
  m_window = nullptr;
  m_splitter = nullptr;
}

void CPaneHost::ShowTranslation() {
  m_target.Marks().RemoveAll();
  m_target.SetText(kTargetText);
  const std::u16string text(kTargetText);
  for (const char16_t* word : kMarkedWords) {
    const size_t at = text.find(word);
    if (at != std::u16string::npos)
      m_target.Marks().Add(static_cast<int32_t>(at),
                           static_cast<int32_t>(at + std::char_traits<char16_t>::length(word) - 1));
  }
  m_target.SetModified(true);
  InvalidateRect(m_target.Edit(), nullptr, FALSE);
}

void CPaneHost::LayoutPanes() {
  if (m_window == nullptr)
    return;
  const bool wide = IsWide();
  RECT client{};
  GetClientRect(m_window, &client);
  const int g = wide ? 8 : 4;
  const int m = wide ? 80 : 40;
  const int r = wide ? 82 : 41;
  int y = wide ? 2 * kMiddleY : kMiddleY;
  if (y >= client.bottom - r)
    y = client.bottom - r;
  if (y < m)
    y = m;
  m_splitY = y;
  m_source.Layout(client.left, client.top, client.right, y);
  if (m_splitter != nullptr)
    SetWindowPos(m_splitter, nullptr, 0, y, client.right, g, SWP_NOZORDER | SWP_NOOWNERZORDER);
  m_target.Layout(0, y + g, client.right, client.bottom - (y + g));
}

LRESULT CPaneHost::OnSourceCommand(WPARAM wParam, LONG_PTR context) {
  auto* host = reinterpret_cast<CPaneHost*>(context);
  return host->OnCommand(host->m_source, u"source", wParam);
}

LRESULT CPaneHost::OnTargetCommand(WPARAM wParam, LONG_PTR context) {
  auto* host = reinterpret_cast<CPaneHost*>(context);
  return host->OnCommand(host->m_target, u"target", wParam);
}

LRESULT CPaneHost::OnCommand(CTextEntry& pane, const char16_t* name, WPARAM wParam) {
  const int command = LOWORD(wParam);
  if (command == kTextEntryEditId)
    return 0;  // the edit's notifications
  std::u16string entry = name;
  entry += u' ';
  for (char c : std::to_string(command))
    entry += static_cast<char16_t>(c);
  m_commands.push_back(entry);
  SetWindowTextW(m_window, (u"Panes: " + entry).c_str());
  HWND edit = pane.Edit();
  switch (command) {
    case kCommandCut:
      SendMessageW(edit, WM_CUT, 0, 0);
      break;
    case kCommandCopy:
    case kCommandCopyAndClose:
      SendMessageW(edit, WM_COPY, 0, 0);
      break;
    case kCommandPaste:
      SendMessageW(edit, WM_PASTE, 0, 0);
      break;
    case kCommandClear:
      pane.Marks().RemoveAll();
      pane.SetText(u"");
      break;
    case kCommandTranslate:
      ShowTranslation();
      break;
    case kCommandSay: {
      const int step = m_speaking ? -1 : 1;
      m_speaking = !m_speaking;
      for (CTextEntry* p : {&m_source, &m_target})
        p->SetButtonImage(kCommandSay, p->GetButtonImage(kCommandSay) + step);
      break;
    }
    default:
      break;
  }
  return 0;
}

LRESULT CPaneHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<CPaneHost*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (host == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      host->LayoutPanes();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE)
        SetFocus(host->m_source.IsActive() || !host->m_target.IsActive() ? host->m_source.Edit()
                                                                         : host->m_target.Edit());
      return 0;
    case kPaneHostScrollTarget:
      SendMessageW(host->m_target.Edit(), WM_VSCROLL, SB_BOTTOM, 0);
      SendMessageW(host->m_target.Edit(), WM_VSCROLL, SB_ENDSCROLL, 0);
      host->m_target.Refresh();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CPaneHost::SplitterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT)
    return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT r{};
  GetClientRect(window, &r);
  FillRow(dc, r.left, r.top, r.right, r.top + 1, COLOR_BTNFACE);
  FillRow(dc, r.left, r.top + 1, r.right, r.top + 2, COLOR_BTNHIGHLIGHT);
  FillRow(dc, r.left, r.top + 2, r.right, r.bottom - 2, COLOR_BTNFACE);
  FillRow(dc, r.left, r.bottom - 2, r.right, r.bottom - 1, COLOR_BTNSHADOW);
  FillRow(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_WINDOWFRAME);
  EndPaint(window, &paint);
  return 0;
}

int PaneHostMain(HINSTANCE instance, LPCWSTR, int show) {
  int code = 1;
  {
    CPaneHost host;
    if (host.Create(instance, show) || host.Window() != nullptr) {
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      code = static_cast<int>(msg.wParam);
    }
    host.Destroy();
  }
  UnregisterClassW(kPaneHostSplitterClass, instance);
  UnregisterClassW(kPaneHostClass, instance);
  UnregisterClassW(kTextEntryClass, nullptr);
  return code;
}
