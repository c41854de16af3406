#include "app/OptionsSheet.h"

#include <algorithm>
#include <cstring>

#include "app/TranslatorApp.h"
#include "platform/Resource.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TabControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellDialog.h"
#include "platform/user/User.h"

namespace {

constexpr int kTabTextLength = 100;

bool WideScreen() { return GetSystemMetrics(SM_CXSCREEN) >= kWideScreenWidth; }
int HeaderHeight() { return WideScreen() ? 40 : 20; }

// A page's procedure: the owner from WM_INITDIALOG on, every message to
// the owner's handler of the page.
template <INT_PTR (CTranslatorApp::*Handler)(HWND, UINT, WPARAM, LPARAM)>
INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG)
    SetWindowLongPtrW(page, GWLP_USERDATA, lParam);
  auto* owner = reinterpret_cast<CTranslatorApp*>(GetWindowLongPtrW(page, GWLP_USERDATA));
  if (owner == nullptr)
    return 0;
  return (owner->*Handler)(page, message, wParam, lParam);
}

void CopyText(WCHAR* to, LPCWSTR from, int room) {
  int i = 0;
  for (; from != nullptr && i < room - 1 && from[i] != 0; ++i)
    to[i] = from[i];
  to[i] = 0;
}

COptionsSheet* g_activeSheet = nullptr;
WNDPROC g_tabPrevious = nullptr;

void FillSolid(HDC dc, const RECT& rect, int stockBrush) {
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(stockBrush)));
}

void PaintTabControl(HWND tab) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(tab, &paint);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(tab, GWL_STYLE));
  const bool bottom = (style & TCS_BOTTOM) != 0;
  const bool border = (style & WS_BORDER) != 0;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(tab, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  GetClientRect(tab, &client);
  // The pages stand over the control: its painting keeps off them.
  for (HWND sibling = GetWindow(tab, GW_HWNDFIRST); sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling == tab || !IsWindowVisible(sibling))
      continue;
    RECT r;
    GetWindowRect(sibling, &r);
    MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&r), 2);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  FillSolid(dc, client, LTGRAY_BRUSH);
  const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0));
  auto* images = reinterpret_cast<HIMAGELIST>(SendMessageW(tab, TCM_GETIMAGELIST, 0, 0));
  RECT last{};
  for (int i = 0; i < count; ++i) {
    RECT r{};
    if (!SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
      continue;
    UINT flags = BF_MONO;
    if (r.left >= 1 && r.left <= 4) {
      r.left = 0;
      if (!border)
        flags |= BF_LEFT;
    }
    if (bottom)
      r.bottom += 2;
    else
      r.top -= 2;
    if (i == selected) {
      FillSolid(dc, r, WHITE_BRUSH);
      flags |= bottom ? (BF_RIGHT | BF_BOTTOM) : (BF_TOP | BF_RIGHT);
    } else {
      FillSolid(dc, r, LTGRAY_BRUSH);
      flags |= BF_TOP | BF_RIGHT | BF_BOTTOM;
    }
    if (border)
      flags &= ~(bottom ? BF_BOTTOM : BF_TOP);
    RECT edge = r;
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, flags);

    WCHAR text[kTabTextLength + 1] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = kTabTextLength;
    item.iImage = -1;
    SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (images == nullptr) {
      RECT textRect = r;
      DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(images, &cx, &cy);
      if (item.iImage >= 0)
        ImageList_Draw(images, item.iImage, dc, r.left + 2, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
      RECT textRect = r;
      textRect.left = r.left + cx + 6;
      DrawTextW(dc, text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    last = r;
  }
  if (count > 0) {
    RECT strip{last.right, last.top, client.right, last.bottom};
    FillSolid(dc, strip, LTGRAY_BRUSH);
    DrawEdge(dc, &strip, BDR_SUNKENOUTER, BF_MONO | (bottom ? BF_TOP : BF_BOTTOM));
    if (!border) {
      const int stripHeight = last.bottom - last.top;
      RECT page = client;
      if (bottom)
        page.bottom -= stripHeight;
      else
        page.top += stripHeight;
      DrawEdge(dc, &page, BDR_SUNKENOUTER,
               BF_MONO | BF_LEFT | BF_RIGHT | (bottom ? BF_TOP : BF_BOTTOM));
    }
  }
  if (oldFont != nullptr)
    SelectObject(dc, oldFont);
  EndPaint(tab, &paint);
}

LRESULT OwnerDrawnTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintTabControl(tab);
    return 0;
  }
  return CallWindowProcW(g_tabPrevious, tab, message, wParam, lParam);
}

}  // namespace

COptionsSheet& OptionsSheet() {
  static COptionsSheet sheet;
  return sheet;
}

COptionsSheet::COptionsSheet()
    : m_pages{{2006, PageProc<&CTranslatorApp::GeneralPageProc>, {}, {}, 0, nullptr, 0, 0},
              {2004, PageProc<&CTranslatorApp::FontPageProc>, {}, {}, 1, nullptr, 0, 0},
              {2010, PageProc<&CTranslatorApp::AppearancePageProc>, {}, {}, 2, nullptr, 0, 0}} {
  SetPageTexts(0, u"General", u"General");
  SetPageTexts(1, u"Font", u"Font");
  SetPageTexts(2, u"Appearance", u"Appearance");
}

COptionsSheet::~COptionsSheet() {
  if (m_imageList != nullptr)
    ImageList_Destroy(m_imageList);
  if (g_activeSheet == this)
    g_activeSheet = nullptr;
}

void COptionsSheet::SetPageTexts(int index, LPCWSTR caption, LPCWSTR tabText) {
  if (index < 0 || index >= kOptionsPageCount)
    return;
  CopyText(m_pages[index].caption, caption, kOptionsTextLength);
  CopyText(m_pages[index].tabText, tabText, kOptionsTextLength);
}

int COptionsSheet::PageOf(HWND window) const {
  for (int i = 0; i < kOptionsPageCount; ++i)
    if (window != nullptr && m_pages[i].window == window)
      return i;
  return -1;
}

HWND COptionsSheet::Create(HWND parent, int templateId, CTranslatorApp* owner) {
  g_activeSheet = this;
  m_owner = owner;
  if (FindResourceW(m_resourceModule, MAKEINTRESOURCEW(templateId), RT_DIALOG) == nullptr)
    return nullptr;
  return CreateDialogParamW(m_resourceModule, MAKEINTRESOURCEW(templateId), parent, DialogProc,
                            reinterpret_cast<LPARAM>(owner));
}

void COptionsSheet::ShowPage(int index) {
  if (index < 0 || index >= kOptionsPageCount)
    return;
  for (int i = 0; i < kOptionsPageCount; ++i)
    if (i != index && m_pages[i].window != nullptr)
      ShowWindow(m_pages[i].window, SW_HIDE);
  if (m_pages[index].window != nullptr)
    ShowWindow(m_pages[index].window, SW_SHOW);
  m_currentPage = index;
  if (m_tabControl != nullptr)
    SendMessageW(m_tabControl, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (m_window != nullptr) {
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
  }
}

void COptionsSheet::SavePages() {
  for (COptionsPage& page : m_pages) {
    if (page.window != nullptr && IsWindow(page.window))
      SendMessageW(page.window, WM_COMMAND, IDOK, 0);
    page.window = nullptr;
  }
}

void COptionsSheet::LoadTabImages(HMODULE module, int bitmapId, int imageWidth, COLORREF maskColour) {
  HIMAGELIST previous = m_imageList;
  m_imageList = ImageList_LoadImageW(module, MAKEINTRESOURCEW(bitmapId), imageWidth, 1, maskColour, IMAGE_BITMAP, 0);
  // An open sheet's tabs take the new pictures before the old ones go.
  if (m_tabControl != nullptr)
    SendMessageW(m_tabControl, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imageList));
  if (previous != nullptr)
    ImageList_Destroy(previous);
  m_resourceModule = module;
  m_currentPage = 0;
  m_owner = nullptr;
}

void COptionsSheet::Release() {
  for (COptionsPage& page : m_pages)
    if (page.window != nullptr && IsWindow(page.window))
      SetWindowLongPtrW(page.window, GWLP_USERDATA, 0);
  g_activeSheet = nullptr;
  if (m_window != nullptr && IsWindow(m_window))
    DestroyWindow(m_window);
  if (m_imageList != nullptr)
    ImageList_Destroy(m_imageList);
  m_imageList = nullptr;
  m_resourceModule = nullptr;
  m_window = nullptr;
  m_tabControl = nullptr;
  m_currentPage = 0;
  m_owner = nullptr;
  for (COptionsPage& page : m_pages) {
    page.window = nullptr;
    page.scrollOffset = 0;
    page.layoutDepth = 0;
  }
}

INT_PTR COptionsSheet::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_activeSheet == nullptr)
    return FALSE;
  return g_activeSheet->OnMessage(dialog, message, wParam, lParam);
}

void COptionsSheet::OnInitDialog(HWND dialog) {
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = dialog;
  bar.dwFlags = SHCMBF_EMPTYBAR;
  SHCreateMenuBar(&bar);
  SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
  SHInitDialog(&info);
  m_window = dialog;

  const bool wide = WideScreen();
  const int header = HeaderHeight();
  RECT client;
  GetClientRect(dialog, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const DWORD tabStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_BOTTOM;
  m_tabControl = CreateOwnerDrawnTabControl(dialog, kOptionsTabControlId, tabStyle, -1, header, width + 2,
                                            height - header + 1);
  if (m_tabControl != nullptr) {
    SendMessageW(m_tabControl, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imageList));
    for (int i = 0; i < kOptionsPageCount; ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT | TCIF_IMAGE;
      item.pszText = m_pages[i].tabText;
      item.iImage = m_pages[i].image;
      SendMessageW(m_tabControl, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
  }
  const int t = wide ? 42 : 21;
  for (COptionsPage& page : m_pages) {
    page.window = CreateDialogParamW(m_resourceModule, MAKEINTRESOURCEW(page.templateId), dialog, page.procedure,
                                     reinterpret_cast<LPARAM>(m_owner));
    if (page.window == nullptr)
      continue;
    SetWindowPos(page.window, nullptr, client.left, client.top + t, width, height - 2 * t,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(page.window, SW_HIDE);
  }
  ShowPage(m_currentPage);
  InvalidateRect(dialog, nullptr, TRUE);
  UpdateWindow(dialog);
}

void COptionsSheet::Layout(int width, int height) {
  if (m_tabControl == nullptr)
    return;
  const int header = HeaderHeight();
  const int s = WideScreen() ? 44 : 22;
  const int x = -1, y = header, w = width + 2, h = height - header + 1;
  MoveWindow(m_tabControl, x, y, w, h, FALSE);
  for (COptionsPage& page : m_pages)
    if (page.window != nullptr)
      MoveWindow(page.window, x + 1, y + 1, w - 2, h - s, FALSE);
}

void COptionsSheet::PaintHeader(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  LOGFONTW description{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
  description.lfWeight = 700;
  HFONT bold = CreateFontIndirectW(&description);
  HGDIOBJ oldFont = SelectObject(dc, bold);
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  GetClientRect(dialog, &client);
  RECT band{client.left + 5, client.top, client.right, client.top + (WideScreen() ? 38 : 19)};
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int page = std::clamp(m_currentPage, 0, kOptionsPageCount - 1);
  DrawTextW(dc, m_pages[page].caption, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  DeleteObject(bold);
  EndPaint(dialog, &paint);
}

INT_PTR COptionsSheet::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    OnInitDialog(dialog);
    return TRUE;
  case WM_SIZE:
    if (dialog == m_window)
      Layout(LOWORD(lParam), HIWORD(lParam));
    return TRUE;
  case WM_SETTINGCHANGE:
    if (wParam == SPI_SETSIPINFO && dialog == m_window) {
      SIPINFO sip{};
      sip.cbSize = sizeof sip;
      if (SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0)) {
        RECT client;
        GetClientRect(dialog, &client);
        int height = client.bottom - client.top;
        if ((sip.fdwFlags & SIPF_ON) != 0)
          height -= sip.rcSipRect.bottom - sip.rcSipRect.top;
        Layout(client.right - client.left, height);
      }
    }
    return FALSE;
  case WM_PAINT:
    PaintHeader(dialog);
    return TRUE;
  case WM_NOTIFY: {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && m_tabControl != nullptr && header->hwndFrom == m_tabControl) {
      const int selected = static_cast<int>(SendMessageW(m_tabControl, TCM_GETCURSEL, 0, 0));
      if (selected >= 0)
        ShowPage(selected);
    }
    return FALSE;
  }
  case WM_HELP: {
    const int page = std::clamp(m_currentPage, 0, kOptionsPageCount - 1);
    if (m_pages[page].window != nullptr)
      SendMessageW(m_pages[page].window, WM_HELP, wParam, lParam);
    return TRUE;
  }
  case WM_COMMAND:
    if (LOWORD(wParam) == IDOK) {
      SavePages();
      DestroyWindow(dialog);
      return TRUE;
    }
    return FALSE;
  case WM_DESTROY:
    if (dialog == m_window) {
      m_window = nullptr;
      m_tabControl = nullptr;
      for (COptionsPage& page : m_pages)
        page.window = nullptr;
    }
    return FALSE;
  default:
    return FALSE;
  }
}

HWND CreateOwnerDrawnTabControl(HWND parent, int id, DWORD style, int x, int y, int width, int height) {
  HWND tab = CreateWindowExW(0, kTabControlClass, u"", style, x, y, width, height, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  if (tab == nullptr)
    return nullptr;
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tab, GWLP_WNDPROC));
  if (previous == nullptr) {
    DestroyWindow(tab);
    return nullptr;
  }
  g_tabPrevious = previous;
  SetWindowLongPtrW(tab, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerDrawnTabProc));
  return tab;
}

void ShowOptionsSheet(CTranslatorApp* core) {
  COptionsSheet& sheet = OptionsSheet();
  if (core == nullptr)
    return;
  // A sheet already open comes forward instead of a second one.
  if (sheet.Window() != nullptr && IsWindow(sheet.Window())) {
    SetForegroundWindow(sheet.Window());
    return;
  }
  static constexpr UINT kTexts[kOptionsPageCount][2] = {{221, 220}, {219, 218}, {223, 222}};
  for (int i = 0; i < kOptionsPageCount; ++i) {
    WCHAR caption[kOptionsTextLength], tab[kOptionsTextLength];
    COptionsPage& page = sheet.Page(i);
    if (LoadStringW(core->m_resourceModule, kTexts[i][0], caption, kOptionsTextLength) <= 0)
      CopyText(caption, page.caption, kOptionsTextLength);
    if (LoadStringW(core->m_resourceModule, kTexts[i][1], tab, kOptionsTextLength) <= 0)
      CopyText(tab, page.tabText, kOptionsTextLength);
    sheet.SetPageTexts(i, caption, tab);
  }
  sheet.Create(core->m_mainWindow, kOptionsSheetTemplate, core);
}

void LoadOptionsTabImages(HMODULE module, bool wideScreen) {
  if (wideScreen)
    OptionsSheet().LoadTabImages(module, kOptionsTabPicturesWide, 30, kOptionsTabMask);
  else
    OptionsSheet().LoadTabImages(module, kOptionsTabPictures, 15, kOptionsTabMask);
}

// --- The pages' layout and scrolling ---

RECT PageControlRect(HWND page, int id) {
  RECT rect{};
  HWND control = GetDlgItem(page, id);
  if (control == nullptr)
    return rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void PlacePageControl(HWND page, int id, int x, int y, int width, int height) {
  HWND control = GetDlgItem(page, id);
  if (control != nullptr)
    SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// Moves every control of the table down by dy in one deferred move; false
// when the move fails.
bool MovePageControls(HWND page, const int* ids, int count, int dy) {
  HDWP positions = BeginDeferWindowPos(count);
  for (int i = 0; i < count && positions != nullptr; ++i) {
    HWND control = GetDlgItem(page, ids[i]);
    if (control == nullptr)
      continue;
    const RECT r = PageControlRect(page, ids[i]);
    positions = DeferWindowPos(positions, control, nullptr, r.left, r.top + dy, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return positions != nullptr && EndDeferWindowPos(positions);
}

void SetPageScrollStyle(HWND page, bool on) {
  const LONG style = GetWindowLongW(page, GWL_STYLE);
  const LONG wanted = on ? (style | WS_VSCROLL) : (style & ~static_cast<LONG>(WS_VSCROLL));
  if (wanted == style)
    return;
  SetWindowLongW(page, GWL_STYLE, wanted);
  SetWindowPos(page, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int PageClientHeight(HWND page) {
  RECT client;
  GetClientRect(page, &client);
  return client.bottom - client.top;
}

}  // namespace

void UpdatePageScroll(HWND page, COptionsPage& state, int contentHeight, const int* ids, int count) {
  const int height = PageClientHeight(page);
  int& offset = state.scrollOffset;
  if (contentHeight <= height) {
    if (offset != 0)
      MovePageControls(page, ids, count, offset);
    offset = 0;
    SetPageScrollStyle(page, false);
    return;
  }
  // No empty band below the content: a taller page takes the controls
  // back down by what it gained past the content's end.
  if (height + offset > contentHeight) {
    const int down = height + offset - contentHeight;
    if (MovePageControls(page, ids, count, down))
      offset -= down;
  }
  offset = std::max(offset, 0);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = contentHeight;
  info.nPage = static_cast<UINT>(height + 1);
  info.nPos = offset;
  SetScrollInfo(page, SB_VERT, &info, TRUE);
  SetPageScrollStyle(page, true);
}

void ScrollPage(HWND page, COptionsPage& state, WPARAM wParam, int contentHeight, const int* ids, int count) {
  const int height = PageClientHeight(page);
  const int offset = state.scrollOffset;
  int next = offset;
  switch (LOWORD(wParam)) {
  case SB_LINEUP: next = offset - 10; break;
  case SB_LINEDOWN: next = offset + 10; break;
  case SB_PAGEUP: next = offset - height; break;
  case SB_PAGEDOWN: next = offset + height; break;
  case SB_THUMBPOSITION: next = static_cast<short>(HIWORD(wParam)); break;
  case SB_TOP: next = 0; break;
  case SB_BOTTOM: next = contentHeight; break;
  default: return;
  }
  next = std::min(next, contentHeight - std::max(height - 1, 0));
  next = std::max(next, 0);
  if (next == offset)
    return;
  if (!MovePageControls(page, ids, count, offset - next))
    return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = next;
  SetScrollInfo(page, SB_VERT, &info, TRUE);
  state.scrollOffset = next;
}
