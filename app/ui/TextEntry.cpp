#include "app/ui/TextEntry.h"

#include <algorithm>

#include "platform/Resource.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ReBar.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace {

constexpr COLORREF kClassColour = RGB(255, 160, 0);
constexpr COLORREF kActiveColour = RGB(255, 255, 192);
constexpr COLORREF kDefaultUnderline = RGB(255, 0, 0);
constexpr int kNormalImageSize = 18;
constexpr int kHiResImageSize = 32;
constexpr int kInitialBarThickness = 16;

std::vector<CTextEntry*>& Panes() {
  static std::vector<CTextEntry*> panes;
  return panes;
}

// The container class's background: one orange brush for the process, so
// that the class never paints with a brush a pane has deleted.
HBRUSH ClassBrush() {
  static HBRUSH brush = CreateSolidBrush(kClassColour);
  return brush;
}

bool RegisterContainerClass(HINSTANCE instance) {
  WNDCLASSW known{};
  if (GetClassInfoW(instance, kTextEntryClass, &known))
    return true;
  WNDCLASSW cls{};
  cls.style = CS_HREDRAW | CS_VREDRAW;
  cls.lpfnWndProc = CTextEntry::ContainerProc;
  cls.hInstance = instance;
  cls.hbrBackground = ClassBrush();
  cls.lpszClassName = kTextEntryClass;
  return RegisterClassW(&cls) != 0;
}

bool IsScreenWide() { return GetSystemMetrics(SM_CXSCREEN) >= 480; }

RECT PlaceInOwner(HWND window, HWND owner) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, owner, reinterpret_cast<LPPOINT>(&r), 2);
  return r;
}

DWORD CommandBarPositionBits(uint32_t position) {
  switch (position) {
    case kToolbarLeft:
      return CCS_VERT | CCS_NORESIZE | CCS_TOP;
    case kToolbarRight:
      return CCS_VERT | CCS_NORESIZE | CCS_BOTTOM;
    case kToolbarTop:
      return CCS_NORESIZE | CCS_TOP;
    default:
      return CCS_NORESIZE | CCS_BOTTOM;
  }
}

bool IsLineBreak(WCHAR c) { return c == u'\r' || c == u'\n'; }

bool IsItemMark(WCHAR c) {
  switch (c) {
    case u'.':
    case u':':
    case u'?':
    case u'!':
    case u';':
    case u')':
    case u'(':
    case u',':
      return true;
    default:
      return false;
  }
}

bool IsWordCharacter(WCHAR c) {
  return c >= 0x30 && !(c >= 0x3A && c <= 0x40) && !(c >= 0x7B && c <= 0xFF);
}

// Takes the pen's place as the signed halves of lParam.
int LowSigned(LPARAM value) { return static_cast<int16_t>(LOWORD(static_cast<DWORD_PTR>(value))); }
int HighSigned(LPARAM value) { return static_cast<int16_t>(HIWORD(static_cast<DWORD_PTR>(value))); }

void RaiseInputPanelButton() {
  HWND button = FindWindowW(kSipButtonClass, nullptr);
  if (button != nullptr)
    SetWindowPos(button, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

CTextEntry::CTextEntry() : m_wideScreen(IsScreenWide()) {
  SetUnderlineColor(kDefaultUnderline);
  m_activeBrush = CreateSolidBrush(kActiveColour);
}

CTextEntry::~CTextEntry() {
  // Windows that outlive the pane fall back to their own procedures.
  if (m_edit != nullptr && IsWindow(m_edit) && m_editClassProc != nullptr &&
      GetWindowLongPtrW(m_edit, GWL_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
    SetWindowLongPtrW(m_edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_editClassProc));
    SetWindowLongPtrW(m_edit, GWL_USERDATA, 0);
  }
  if (m_toolbar != nullptr && IsWindow(m_toolbar)) {
    KillTimer(m_toolbar, kTextEntryHoldTimer);
    if (m_toolbarClassProc != nullptr)
      SetWindowLongPtrW(m_toolbar, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_toolbarClassProc));
    SetWindowLongPtrW(m_toolbar, GWL_USERDATA, 0);
    SendMessageW(m_toolbar, TB_SETIMAGELIST, 0, 0);
    SendMessageW(m_toolbar, TB_SETDISABLEDIMAGELIST, 0, 0);
  }
  if (m_container != nullptr && IsWindow(m_container))
    SetWindowLongPtrW(m_container, GWL_USERDATA, 0);
  if (m_edit != nullptr && IsWindow(m_edit) && m_font != nullptr)
    SendMessageW(m_edit, WM_SETFONT, 0, FALSE);
  if (m_images != nullptr)
    ImageList_Destroy(m_images);
  if (m_disabledImages != nullptr)
    ImageList_Destroy(m_disabledImages);
  DeleteObject(m_activeBrush);
  m_scrollBar.reset();
  if (m_font != nullptr)
    DeleteObject(m_font);
  if (m_underlinedFont != nullptr)
    DeleteObject(m_underlinedFont);
  if (m_underlinePen != nullptr)
    DeleteObject(m_underlinePen);
  std::vector<CTextEntry*>& panes = Panes();
  const auto found = std::find(panes.begin(), panes.end(), this);
  if (found != panes.end())
    panes.erase(found);
  panes.shrink_to_fit();
}

const std::vector<CTextEntry*>& CTextEntry::PaneList() { return Panes(); }

bool CTextEntry::Create(HWND owner, int32_t x, int32_t y, int32_t width, int32_t height) {
  HINSTANCE instance = nullptr;  // the program
  RegisterContainerClass(instance);
  m_owner = owner;
  std::vector<CTextEntry*>& panes = Panes();
  if (std::find(panes.begin(), panes.end(), this) == panes.end()) {
    panes.reserve(panes.size() + 1);
    panes.push_back(this);
  }
  m_container = CreateWindowExW(0, kTextEntryClass, u"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, x, y,
                                width, height, owner, nullptr, instance, this);
  if (m_container == nullptr)
    return false;
  m_edit = CreateWindowExW(0, u"EDIT", u"",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL, x,
                           y, width, height - 18, m_container,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(kTextEntryEditId)), instance, nullptr);
  if (m_edit != nullptr) {
    SetWindowLongPtrW(m_edit, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_editClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CTextEntry::EditProc)));
    UpdateLineHeight();
  }
  CreateCommandBar(CommandBarPositionBits(m_toolbarPosition));
  m_scrollBar = std::make_unique<CEmbeddedScrollBar>(instance);
  m_scrollBar->SetPaneParts(m_wideScreen);
  return m_edit != nullptr && m_scrollBar->Attach(m_edit);
}

bool CTextEntry::IsCreated() const {
  return m_container != nullptr && m_commandBar != nullptr && m_edit != nullptr && m_toolbar != nullptr &&
         IsWindow(m_container) && IsWindow(m_commandBar) && IsWindow(m_edit) && IsWindow(m_toolbar);
}

void CTextEntry::CreateCommandBar(DWORD positionBits) {
  if (m_container == nullptr)
    return;
  m_commandBar = CreateWindowExW(0, kReBarClass, u"",
                                 WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NOPARENTALIGN | positionBits, 0, 0,
                                 CW_USEDEFAULT, CW_USEDEFAULT, m_container,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kTextEntryCommandBarId)), nullptr,
                                 nullptr);
  if (m_commandBar == nullptr)
    return;
  m_barThickness = kInitialBarThickness;
  const DWORD toolbarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS |
                             CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY |
                             (positionBits & CCS_VERT);
  m_toolbar = CreateToolbarEx(m_commandBar, toolbarStyle, kTextEntryToolbarId, 0, nullptr, 0, nullptr, 0, 0, 0, 0,
                              0, sizeof(TBBUTTON));
  if (m_toolbar != nullptr) {
    SetWindowLongPtrW(m_toolbar, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_toolbarClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_toolbar, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CTextEntry::ToolbarProc)));
    m_toolTip.Create(m_container, 0, GetSystemMetrics(SM_CYSCREEN));
    m_toolTip.Register();
  }
  REBARBANDINFOW band{};
  band.cbSize = sizeof(band);
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
  band.fStyle = RBBS_NOGRIPPER | RBBS_VARIABLEHEIGHT;
  band.hwndChild = m_toolbar;
  band.cxMinChild = kInitialBarThickness;
  band.cyMinChild = kInitialBarThickness;
  band.cx = kInitialBarThickness;
  band.wID = kTextEntryBandId;
  SendMessageW(m_commandBar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  if (!m_toolbarVisible)
    ShowWindow(m_commandBar, SW_HIDE);
}

void CTextEntry::Layout(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (m_container == nullptr)
    return;
  SetWindowPos(m_container, HWND_TOP, x, y, width, height, SWP_NOACTIVATE);
  int32_t bw = 0, bh = 0, n = 0;
  if (m_toolbar != nullptr) {
    const LRESULT size = SendMessageW(m_toolbar, TB_GETBUTTONSIZE, 0, 0);
    bw = LOWORD(static_cast<DWORD_PTR>(size));
    bh = HIWORD(static_cast<DWORD_PTR>(size));
    n = static_cast<int32_t>(SendMessageW(m_toolbar, TB_BUTTONCOUNT, 0, 0));
  }
  const int32_t bx = 2 * GetSystemMetrics(SM_CXBORDER);
  const int32_t by = 2 * GetSystemMetrics(SM_CYBORDER);
  const int32_t pad = m_wideScreen ? 6 : 3;
  const bool vertical = m_toolbarPosition == kToolbarLeft || m_toolbarPosition == kToolbarRight;
  int32_t bar = 0;
  if (bw > 0 && bh > 0) {
    if (vertical) {
      const int32_t span = (height / bh) * bh;
      bar = span == 0 ? 0 : (n * bw + span - 1) / span * bw + pad;
    } else {
      const int32_t span = (width / bw) * bw;
      bar = span == 0 ? 0 : (n * bw + span - 1) / span * bh + pad;
    }
  }
  m_barThickness = bar;
  const bool shown = m_toolbarVisible;
  RECT commandBar{}, edit{};  // x, y, width, height
  switch (m_toolbarPosition) {
    case kToolbarLeft:
      commandBar = {0, 0, bar, height - by};
      edit = shown ? RECT{bar, 0, width - bar - bx, height - by} : RECT{0, 0, width - bx, height - by};
      break;
    case kToolbarRight:
      commandBar = {width - bar, 0, bar, height - by};
      edit = shown ? RECT{0, 0, width - bar, height - by} : RECT{0, 0, width, height - by};
      break;
    case kToolbarTop:
      commandBar = {0, 0, width - bx, bar};
      edit = shown ? RECT{0, bar, width - bx, height - bar - by} : RECT{0, 0, width - bx, height - by};
      break;
    default:
      commandBar = shown ? RECT{0, height - bar, width - bx, bar} : RECT{0, height - by, width - bx, bar};
      edit = shown ? RECT{0, 0, width - bx, height - bar} : RECT{0, 0, width - bx, height - by};
      break;
  }
  if (m_edit != nullptr)
    SetWindowPos(m_edit, nullptr, edit.left, edit.top, edit.right, edit.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (m_commandBar != nullptr)
    MoveWindow(m_commandBar, commandBar.left, commandBar.top, commandBar.right, commandBar.bottom, TRUE);
  if (m_toolbar != nullptr)
    MoveWindow(m_toolbar, 0, 0, commandBar.right, commandBar.bottom, TRUE);
}

void CTextEntry::RelayoutInPlace() {
  if (m_container == nullptr || !IsWindow(m_container))
    return;
  const RECT r = PlaceInOwner(m_container, m_owner);
  Layout(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CTextEntry::SetToolbarPosition(uint32_t position) {
  if (position == m_toolbarPosition)
    return;
  DWORD bits = CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE;
  switch (position) {
    case kToolbarLeft:
      bits |= CCS_VERT | CCS_TOP;
      break;
    case kToolbarRight:
      bits |= CCS_VERT | CCS_BOTTOM;
      break;
    case kToolbarTop:
      bits |= CCS_TOP;
      break;
    default:
      bits |= CCS_BOTTOM;
      break;
  }
  m_toolbarPosition = position;
  if (m_commandBar != nullptr) {
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_commandBar, GWL_STYLE));
    SetWindowLongW(m_commandBar, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFu) | bits));
  }
  if (m_toolbar != nullptr) {
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_toolbar, GWL_STYLE));
    SetWindowLongW(m_toolbar, GWL_STYLE,
                   static_cast<LONG_PTR>((style & ~0xFFu) | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE));
  }
  RelayoutInPlace();
}

void CTextEntry::ShowToolbar(bool visible) {
  if (visible == m_toolbarVisible)
    return;
  m_toolbarVisible = visible;
  if (m_commandBar != nullptr)
    ShowWindow(m_commandBar, visible ? SW_SHOW : SW_HIDE);
  RelayoutInPlace();
}

void CTextEntry::UpdateLineHeight() {
  if (m_edit == nullptr)
    return;
  HDC dc = GetDC(m_edit);
  if (dc == nullptr)
    return;
  HGDIOBJ old = SelectObject(dc, m_font != nullptr ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(dc, &metrics))
    m_lineHeight = metrics.tmHeight + metrics.tmInternalLeading;
  SelectObject(dc, old);
  ReleaseDC(m_edit, dc);
}

void CTextEntry::SetFont(HFONT font) {
  // The edit lets go of the old font before it is deleted: a font still in
  // use cannot be.
  if (m_edit != nullptr)
    SendMessageW(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (m_font != nullptr && m_font != font)
    DeleteObject(m_font);
  if (m_underlinedFont != nullptr)
    DeleteObject(m_underlinedFont);
  m_font = font;
  m_underlinedFont = nullptr;
  LOGFONTW description{};
  if (font != nullptr && GetObjectW(font, sizeof(description), &description) != 0) {
    description.lfUnderline = 1;
    m_underlinedFont = CreateFontIndirectW(&description);
  }
  UpdateLineHeight();
}

void CTextEntry::SetFontFace(LPCWSTR face, int32_t size, bool clearType) {
  const int height = -(m_wideScreen ? 2 * size : size);
  SetFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 6, 0,
                      clearType ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY, VARIABLE_PITCH, face));
}

bool CTextEntry::SetUnderlineColor(COLORREF colour) {
  if (m_underlinePen != nullptr)
    DeleteObject(m_underlinePen);
  m_underlineColour = colour;
  m_underlinePen = CreatePen(PS_SOLID, m_wideScreen ? 2 : 1, colour);
  return m_underlinePen != nullptr;
}

int32_t CTextEntry::GetTextLength() const {
  return m_edit != nullptr ? GetWindowTextLengthW(m_edit) : 0;
}

int32_t CTextEntry::GetText(LPWSTR buffer, int32_t capacity) const {
  if (buffer == nullptr || capacity <= 0)
    return 0;
  buffer[0] = 0;
  return m_edit != nullptr ? GetWindowTextW(m_edit, buffer, capacity) : 0;
}

void CTextEntry::SetText(LPCWSTR text) {
  if (m_edit == nullptr)
    return;
  SetWindowTextW(m_edit, text != nullptr ? text : u"");
  if (m_toolbar != nullptr)
    InvalidateRect(m_toolbar, nullptr, FALSE);
  if (m_commandBar != nullptr)
    InvalidateRect(m_commandBar, nullptr, FALSE);
}

void CTextEntry::Refresh() {
  if (m_container != nullptr)
    UpdateWindow(m_container);
  if (m_edit != nullptr)
    InvalidateRect(m_edit, nullptr, FALSE);
  if (m_toolbar != nullptr)
    UpdateWindow(m_toolbar);
  if (m_commandBar != nullptr)
    UpdateWindow(m_commandBar);
}

void CTextEntry::SetNotifyTarget(PaneCommandHandler handler, LONG_PTR context) {
  m_handler = handler;
  m_handlerContext = context;
}

void CTextEntry::ActivatePane(CTextEntry* pane, bool force) {
  // A copy: a layout may run code that makes or ends panes.
  const std::vector<CTextEntry*> panes = Panes();
  for (CTextEntry* p : panes) {
    p->UpdateActiveFrame(p == pane, force);
    p->m_active = p == pane;
  }
}

void CTextEntry::UpdateActiveFrame(bool active, bool force) {
  if (!force && m_active == active)
    return;
  RelayoutInPlace();
}

WNDPROC CTextEntry::SetEditProc(WNDPROC procedure, LONG_PTR userData) {
  if (m_edit == nullptr || procedure == nullptr)
    return m_editClassProc;
  SetWindowLongPtrW(m_edit, GWL_USERDATA, userData);
  SetWindowLongPtrW(m_edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  return m_editClassProc;
}

void CTextEntry::SyncScrollBar(bool afterResize) {
  if (m_scrollBar == nullptr || m_edit == nullptr)
    return;
  if (afterResize) {
    m_scrollBar->Reposition();
    RECT format{};
    SendMessageW(m_edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    MapWindowPoints(m_edit, nullptr, reinterpret_cast<LPPOINT>(&format), 2);
    RECT window{};
    GetWindowRect(m_edit, &window);
    const LONG limit = window.right - m_scrollBar->Width();
    if (format.right > limit) {
      format.right = limit - 1;
      MapWindowPoints(nullptr, m_edit, reinterpret_cast<LPPOINT>(&format), 2);
      SendMessageW(m_edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
    }
  }
  m_scrollBar->Update();
}

// Marks.

void CTextEntry::PaintMarks(HDC dc) {
  if (m_marks.GetSize() == 0 || m_edit == nullptr)
    return;
  HGDIOBJ oldPen = SelectObject(dc, m_underlinePen);
  const int32_t length = GetWindowTextLengthW(m_edit) + 1;
  std::u16string text(static_cast<size_t>(length), u'\0');
  GetWindowTextW(m_edit, text.data(), length);
  for (int32_t i = 0; i < m_marks.GetSize(); ++i) {
    const TextRange mark = m_marks.GetAt(i);
    UnderlineRange(dc, text.c_str(), length, mark.start, mark.end);
  }
  SelectObject(dc, oldPen);
}

void CTextEntry::UnderlineRange(HDC dc, LPCWSTR text, int32_t length, int32_t start, int32_t end) {
  if (text == nullptr || length <= 1)
    return;
  // The last index is the terminator's: a mark ends inside the text.
  end = std::min(end, length - 1);
  int32_t pos = std::max(start, 0);
  const auto send = [this](UINT message, WPARAM wParam) {
    return SendMessageW(m_edit, message, wParam, 0);
  };
  const int32_t firstVisible = static_cast<int32_t>(send(EM_GETFIRSTVISIBLELINE, 0));
  while (pos < end) {
    if (IsLineBreak(text[pos])) {
      ++pos;
      continue;
    }
    const int32_t line = static_cast<int32_t>(send(EM_LINEFROMCHAR, static_cast<WPARAM>(pos)));
    if (line < firstVisible)
      return;
    int32_t lineStart = static_cast<int32_t>(send(EM_LINEINDEX, static_cast<WPARAM>(line)));
    int32_t lineLength = static_cast<int32_t>(send(EM_LINELENGTH, static_cast<WPARAM>(pos)));
    if (lineStart < 0 || lineLength <= 0)
      return;
    while (lineLength > 0 && lineStart < length - 1 && IsLineBreak(text[lineStart])) {
      ++lineStart;
      --lineLength;
    }
    const int32_t segmentEnd = std::min(lineStart + lineLength - 1, end);
    if (segmentEnd >= pos) {
      SIZE extent{};
      GetTextExtentPoint32W(dc, text + pos, segmentEnd - pos + 1, &extent);
      const LRESULT place = send(EM_POSFROMCHAR, static_cast<WPARAM>(pos));
      if (place == -1)
        return;
      int x = LowSigned(place);
      const int y = HighSigned(place);
      // An edit that reports trailing edges places the first character of
      // a line at least its own width in.
      SIZE first{};
      GetTextExtentPoint32W(dc, text + lineStart, 1, &first);
      if (LowSigned(send(EM_POSFROMCHAR, static_cast<WPARAM>(lineStart))) >= first.cx && first.cx > 0) {
        SIZE own{};
        GetTextExtentPoint32W(dc, text + pos, 1, &own);
        x -= own.cx;
      }
      MoveToEx(dc, x, y + extent.cy - 1, nullptr);
      LineTo(dc, x + extent.cx, y + extent.cy - 1);
    }
    pos = std::max(segmentEnd + 1, pos + 1);
  }
}

void CTextEntry::RemoveMarksInRange(int32_t start, int32_t end) {
  int32_t i = 0;
  while (i < m_marks.GetSize()) {
    const TextRange mark = m_marks.GetAt(i);
    const bool before = mark.start < start && mark.end < start;
    const bool after = mark.start > end && mark.end > end;
    if (before || after)
      ++i;
    else
      m_marks.RemoveAt(i, 1);
  }
}

void CTextEntry::ShiftMarks(int32_t position, int32_t delta) {
  for (int32_t i = 0; i < m_marks.GetSize(); ++i) {
    TextRange* mark = m_marks.At(i);
    if (mark->start >= position && mark->end >= position) {
      mark->start += delta;
      mark->end += delta;
    }
  }
}

void CTextEntry::MarkWord(int32_t item) {
  const int32_t length = GetTextLength();
  if (item < 0 || item >= length + 1)
    return;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetText(text.data(), length + 1);
  int32_t counter = -1;
  int32_t wordStart = -1;
  for (int32_t i = 0; i <= length; ++i) {
    const WCHAR c = text[static_cast<size_t>(i)];
    if (IsWordCharacter(c)) {
      if (wordStart < 0) {
        wordStart = i;
        ++counter;
      }
      continue;
    }
    // A word ends before the mark that follows it is counted.
    if (wordStart >= 0) {
      if (counter == item) {
        m_marks.Add(wordStart, i - 1);
        return;
      }
      wordStart = -1;
    }
    if (IsItemMark(c))
      ++counter;
  }
}

// Toolbar.

void CTextEntry::AddToolbarButtons(HINSTANCE module, UINT normalId, UINT disabledId, const TBBUTTON* buttons,
                                   int32_t count, UINT firstTipId) {
  if (m_toolbar == nullptr)
    return;
  count = std::clamp(count, 0, kTextEntryMaxButtons);
  SendMessageW(m_toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(kNormalImageSize, kNormalImageSize));
  SendMessageW(m_toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(kNormalImageSize, kNormalImageSize));
  ReplaceToolbarImages(normalId, disabledId, kNormalImageSize, 9);
  if (buttons != nullptr && count > 0)
    SendMessageW(m_toolbar, TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons));
  m_buttonCount = static_cast<int32_t>(SendMessageW(m_toolbar, TB_BUTTONCOUNT, 0, 0));

  RECT client{};
  GetClientRect(m_container, &client);
  const LRESULT size = SendMessageW(m_toolbar, TB_GETBUTTONSIZE, 0, 0);
  const int32_t bw = LOWORD(static_cast<DWORD_PTR>(size));
  const int32_t bh = HIWORD(static_cast<DWORD_PTR>(size));
  const int32_t pad = m_wideScreen ? 6 : 3;
  const int32_t n = m_buttonCount;
  if (m_toolbarPosition == kToolbarLeft || m_toolbarPosition == kToolbarRight) {
    const int32_t hc = client.bottom;
    const int32_t bar = hc <= 0 ? 0 : (n * bw + hc - 1) / hc * bw + pad;
    SetWindowPos(m_toolbar, nullptr, 0, 0, bar, hc, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_barThickness = bar;
  } else {
    const int32_t wc = client.right;
    const int32_t bar = wc <= 0 ? 0 : (n * bw + wc - 1) / wc * bh + pad;
    SetWindowPos(m_toolbar, nullptr, 0, 0, wc, bar, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_barThickness = bar;
  }
  if (firstTipId != 0)
    LoadToolTipTexts(module, firstTipId);
}

void CTextEntry::LoadToolTipTexts(HINSTANCE module, UINT firstTipId) {
  if (m_toolbar == nullptr)
    return;
  const int32_t count = std::min<int32_t>(
      kTextEntryMaxButtons, static_cast<int32_t>(SendMessageW(m_toolbar, TB_BUTTONCOUNT, 0, 0)));
  for (auto& tip : m_tipTexts)
    tip.fill(0);
  for (int32_t i = 0; i < count; ++i) {
    auto& tip = m_tipTexts[static_cast<size_t>(i)];
    LoadStringW(module, firstTipId + static_cast<UINT>(i), tip.data(), kTextEntryTipLength);
    tip[kTextEntryTipLength - 1] = 0;
  }
}

LPCWSTR CTextEntry::ToolTipText(int32_t index) const {
  if (index < 0 || index >= kTextEntryMaxButtons)
    return nullptr;
  return m_tipTexts[static_cast<size_t>(index)].data();
}

void CTextEntry::ReplaceToolbarImages(UINT normalId, UINT disabledId, int32_t size, int32_t grow) {
  HIMAGELIST images = ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(normalId)), size, grow,
                                            kToolbarMaskColour);
  HIMAGELIST disabled = ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(disabledId)), size, grow,
                                              kToolbarMaskColour);
  SendMessageW(m_toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  SendMessageW(m_toolbar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
  if (m_images != nullptr)
    ImageList_Destroy(m_images);
  if (m_disabledImages != nullptr)
    ImageList_Destroy(m_disabledImages);
  m_images = images;
  m_disabledImages = disabled;
}

void CTextEntry::LoadHiResToolbarImages(UINT normalId, UINT disabledId) {
  if (m_toolbar == nullptr || !m_wideScreen)
    return;
  ReplaceToolbarImages(normalId, disabledId, kHiResImageSize, 8);
  SendMessageW(m_toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(kHiResImageSize, kHiResImageSize));
  // A button is never smaller than its picture.
  SendMessageW(m_toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(kHiResImageSize, kHiResImageSize));
}

int32_t CTextEntry::GetButtonImage(int32_t command) const {
  if (m_toolbar == nullptr)
    return -1;
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_IMAGE;
  if (SendMessageW(m_toolbar, TB_GETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info)) ==
      -1)
    return -1;
  return info.iImage;
}

void CTextEntry::SetButtonImage(int32_t command, int32_t image) {
  if (m_toolbar == nullptr)
    return;
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_IMAGE;
  info.iImage = image;
  SendMessageW(m_toolbar, TB_SETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
  SetWindowPos(m_toolbar, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(m_toolbar, nullptr, FALSE);
}

int32_t CTextEntry::HitTestButton(int32_t x, int32_t y) const {
  if (m_toolbar == nullptr)
    return -1;
  const int32_t count = static_cast<int32_t>(SendMessageW(m_toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int32_t i = 0; i < count; ++i) {
    RECT r{};
    if (!SendMessageW(m_toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
      continue;
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
      return i;
  }
  return -1;
}

void CTextEntry::ShowButtonTip() {
  m_toolTip.ClearLines();
  LPCWSTR text = ToolTipText(m_pressedButton);
  if (text != nullptr && text[0] != 0)
    m_toolTip.AddLine(text);
  if (m_toolTip.Lines().empty())
    return;
  RECT r{};
  SendMessageW(m_toolbar, TB_GETITEMRECT, static_cast<WPARAM>(m_pressedButton), reinterpret_cast<LPARAM>(&r));
  POINT at{(r.left + r.right) / 2, r.top};
  MapWindowPoints(m_toolbar, m_container, &at, 1);
  m_toolTip.ShowAt(at.x, at.y);
}

void CTextEntry::HideTip() {
  KillTimer(m_toolbar, kTextEntryHoldTimer);
  m_toolTip.Hide();
  RaiseInputPanelButton();
}

// Window procedures.

LRESULT CTextEntry::ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* pane = reinterpret_cast<CTextEntry*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (pane == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return pane->OnContainerMessage(window, message, wParam, lParam);
}

LRESULT CTextEntry::OnContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (m_handler != nullptr) {
        if (HIWORD(wParam) == EN_CHANGE)
          m_modified = true;
        return m_handler(wParam, m_handlerContext);
      }
      return SendMessageW(GetParent(window), WM_COMMAND, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (m_active) {
        SetBkColor(reinterpret_cast<HDC>(wParam), kActiveColour);
        return reinterpret_cast<LRESULT>(m_activeBrush);
      }
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETSIPINFO)
        InvalidateRect(window, nullptr, TRUE);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CTextEntry::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* pane = reinterpret_cast<CTextEntry*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (pane == nullptr || pane->m_edit != window || pane->m_editClassProc == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return pane->OnEditMessage(window, message, wParam, lParam);
}

LRESULT CTextEntry::OnEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) {
        CallWindowProcW(m_editClassProc, window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
        PaintMarks(dc);
        SelectObject(dc, old);
        EndPaint(window, &paint);
      }
      SyncScrollBar(false);
      return 1;
    }
    case WM_SIZE: {
      const LRESULT result = CallWindowProcW(m_editClassProc, window, message, wParam, lParam);
      SyncScrollBar(true);
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CallWindowProcW(m_editClassProc, window, message, wParam, lParam);
      ActivatePane(this, false);
      return result;
    }
    case WM_LBUTTONUP:
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_CLEAR:
      m_marks.RemoveAll();
      break;
    default:
      break;
  }
  return CallWindowProcW(m_editClassProc, window, message, wParam, lParam);
}

LRESULT CTextEntry::ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* pane = reinterpret_cast<CTextEntry*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (pane == nullptr || pane->m_toolbar != window || pane->m_toolbarClassProc == nullptr)
    return 0;
  return pane->OnToolbarMessage(window, message, wParam, lParam);
}

LRESULT CTextEntry::OnToolbarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      SetTimer(window, kTextEntryHoldTimer, kTextEntryHoldDelay, nullptr);
      m_pressedButton = HitTestButton(LowSigned(lParam), HighSigned(lParam));
      break;
    case WM_TIMER:
      KillTimer(window, kTextEntryHoldTimer);
      ShowButtonTip();
      break;
    case WM_MOUSEMOVE:
      if (m_pressedButton < 0 || HitTestButton(LowSigned(lParam), HighSigned(lParam)) != m_pressedButton)
        HideTip();
      break;
    case WM_LBUTTONUP:
      HideTip();
      break;
    default:
      break;
  }
  return CallWindowProcW(m_toolbarClassProc, window, message, wParam, lParam);
}
