#include "app/ui/TipOfTheDayDialog.h"

#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Resource.h"
#include "platform/controls/Button.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kScreenReset = 0x3002;  // WM_SETTINGCHANGE wParam after a rotation
constexpr UINT kSlideInterval = 15;    // ms

struct STextGroup {
  int language;
  UINT first;
};
constexpr STextGroup kTipTextGroups[] = {
    {12, 20300}, {10, 20304}, {7, 20308},  {25, 20312}, {19, 20420},
    {16, 20424}, {21, 20428}, {22, 20432}, {31, 20436},
};
constexpr UINT kOtherLanguageGroup = 20316;

bool ScreenIsWide() { return GetSystemMetrics(SM_CXSCREEN) >= 480; }

// The string id of module as a text; false when the module lacks it.
bool FindString(HMODULE module, UINT id, std::u16string& text) {
  const WCHAR* found = nullptr;
  const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&found), 0);
  if (length <= 0 || found == nullptr)
    return false;
  text.assign(found, static_cast<size_t>(length));
  return true;
}

}  // namespace

UINT TipTextGroup(int primaryLanguage) {
  if (primaryLanguage == 0)
    return 0;
  for (const STextGroup& group : kTipTextGroups)
    if (group.language == primaryLanguage)
      return group.first;
  return kOtherLanguageGroup;
}

CTipOfTheDayDialog::CTipOfTheDayDialog(int primaryLanguage)
    : m_wide(ScreenIsWide()), m_background(GetSysColor(COLOR_STATIC)), m_language(primaryLanguage) {}

CTipOfTheDayDialog::~CTipOfTheDayDialog() { DropMemoryPicture(); }

void CTipOfTheDayDialog::LoadTips(HMODULE programModule, UINT firstId, int count,
                                  HMODULE languageModule) {
  m_tips.clear();
  for (int i = 0; i < count; ++i) {
    const UINT id = firstId + static_cast<UINT>(i);
    std::u16string text;
    if ((languageModule != nullptr && FindString(languageModule, id, text)) ||
        FindString(programModule, id, text))
      m_tips.push_back(std::move(text));
  }
}

INT_PTR CTipOfTheDayDialog::OnInitDialog(LPARAM) {
  GetClientRect(GetDlgItem(m_window, kTipNextButton), &m_nextRect);
  GetClientRect(GetDlgItem(m_window, kTipPreviousButton), &m_previousRect);
  GetClientRect(GetDlgItem(m_window, kTipShowTipsBox), &m_checkRect);
  FitToParent();
  if (HWND area = GetDlgItem(m_window, kTipArea)) {
    SetWindowLongPtrW(area, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_tipAreaPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TipAreaProc)));
  }
  srand(GetTickCount());
  // The low byte of the draw masked by the count less one: always inside
  // the list, every tip reachable when the count is a power of two.
  const int count = TipCount();
  m_index = count > 0 ? (rand() & 0xFF) & ((count + 255) & 0xFF) : 0;
  if (m_index < count)
    SetDlgItemTextW(m_window, kTipArea, m_tips[static_cast<size_t>(m_index)].c_str());
  CheckDlgButton(m_window, kTipShowTipsBox, m_showTips != 0 ? BST_CHECKED : BST_UNCHECKED);
  if (const UINT group = TipTextGroup(m_language); group != 0) {
    std::u16string text;
    if (FindString(m_module, group, text))
      SetWindowTextW(m_window, text.c_str());
    const int controls[] = {kTipNextButton, kTipPreviousButton, kTipShowTipsBox};
    for (int i = 0; i < 3; ++i)
      if (FindString(m_module, group + 1 + static_cast<UINT>(i), text))
        SetDlgItemTextW(m_window, controls[i], text.c_str());
  }
  return TRUE;
}

void CTipOfTheDayDialog::FitToParent() {
  HWND owner = GetParent(m_window);
  RECT client{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner != nullptr)
    GetClientRect(owner, &client);
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  MoveWindow(m_window, w / 16, h / 16 + 10, w - 2 * (w / 16), h - 2 * (h / 16) - 10, TRUE);
}

INT_PTR CTipOfTheDayDialog::OnSize(WPARAM, LPARAM lParam) {
  DropMemoryPicture();
  const int w = LOWORD(lParam);
  const int h = HIWORD(lParam);
  const int m = m_wide ? 8 : 4;
  const int mm = 2 * m;
  const int checkH = m_checkRect.bottom - m_checkRect.top;
  const int nextW = m_nextRect.right - m_nextRect.left;
  const int nextH = m_nextRect.bottom - m_nextRect.top;
  const int previousW = m_previousRect.right - m_previousRect.left;
  const int previousH = m_previousRect.bottom - m_previousRect.top;
  if (HWND box = GetDlgItem(m_window, kTipShowTipsBox))
    MoveWindow(box, m, h - checkH - nextH - mm, m_checkRect.right - m_checkRect.left, checkH, TRUE);
  if (HWND next = GetDlgItem(m_window, kTipNextButton))
    MoveWindow(next, w - nextW - m, h - nextH - m, nextW, nextH, TRUE);
  if (HWND previous = GetDlgItem(m_window, kTipPreviousButton))
    MoveWindow(previous, m, h - previousH - m, previousW, previousH, TRUE);
  if (HWND area = GetDlgItem(m_window, kTipArea))
    MoveWindow(area, m, m, w - mm, h - 2 * mm - checkH - nextH, TRUE);
  return TRUE;
}

INT_PTR CTipOfTheDayDialog::OnSettingChange(WPARAM wParam, LPARAM) {
  if (wParam == kScreenReset)
    FitToParent();
  return TRUE;
}

INT_PTR CTipOfTheDayDialog::OnCommand(WPARAM wParam, LPARAM) {
  const int count = TipCount();
  switch (LOWORD(wParam)) {
    case IDOK:
    case IDCANCEL:
      m_showTips = IsDlgButtonChecked(m_window, kTipShowTipsBox) == BST_CHECKED ? 1 : 0;
      EndDialog(m_window, 1);
      break;
    case kTipNextButton:
      if (count > 0) {
        const int old = m_index;
        m_index = (m_index + 1) % count;
        StartSlide(old, m_index, true);
      }
      break;
    case kTipPreviousButton:
      if (count > 0) {
        const int old = m_index;
        m_index = (m_index + count - 1) % count;
        StartSlide(old, m_index, false);
      }
      break;
    default:
      break;
  }
  return TRUE;
}

void CTipOfTheDayDialog::FillBackground(HDC dc, const RECT& rect) const {
  HBRUSH brush = CreateSolidBrush(m_background);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void CTipOfTheDayDialog::EnsureMemoryPicture(HWND window, HDC dc) {
  if (m_memoryDc != nullptr)
    return;
  RECT client{};
  GetClientRect(window, &client);
  m_memoryDc = CreateCompatibleDC(dc);
  m_memoryBitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  if (m_memoryDc == nullptr || m_memoryBitmap == nullptr) {
    DropMemoryPicture();
    return;
  }
  m_memoryFirst = SelectObject(m_memoryDc, m_memoryBitmap);
}

void CTipOfTheDayDialog::DropMemoryPicture() {
  if (m_memoryDc != nullptr) {
    if (m_memoryFirst != nullptr)
      SelectObject(m_memoryDc, m_memoryFirst);
    DeleteDC(m_memoryDc);
  }
  if (m_memoryBitmap != nullptr)
    DeleteObject(m_memoryBitmap);
  m_memoryDc = nullptr;
  m_memoryBitmap = nullptr;
  m_memoryFirst = nullptr;
}

void CTipOfTheDayDialog::StartSlide(int oldIndex, int newIndex, bool forwards) {
  HWND area = GetDlgItem(m_window, kTipArea);
  if (area == nullptr)
    return;
  HDC dc = GetDC(area);
  RECT client{};
  GetClientRect(area, &client);
  const int w = client.right;
  const int h = client.bottom;
  m_slide.m_originX = m_slide.m_originY = 0;
  for (int32_t& extra : m_slide.m_extraOffset)
    extra = 0;
  EnsureMemoryPicture(area, dc);
  if (m_phase == 0) {
    m_direction = forwards;
    DrawTip(area, dc, oldIndex);
    if (m_memoryDc != nullptr)
      FillBackground(m_memoryDc, client);
  } else {
    m_direction = !m_direction;
    FillBackground(dc, client);
    if (m_memoryDc != nullptr)
      DrawTip(area, m_memoryDc, newIndex);
  }
  m_slide.m_interval = kSlideInterval;
  m_slide.m_step = w / 10;
  if (m_memoryDc != nullptr)
    m_slide.Prepare(dc, m_memoryDc, w, h, m_direction ? -w : w, true);
  ReleaseDC(area, dc);
  m_slide.Start(area);
}

void CTipOfTheDayDialog::OnSlideTimer(HWND window) {
  if (m_slide.Step()) {
    m_slide.Stop(window);
    m_phase ^= 1;
    if (m_phase == 1) {
      StartSlide(m_index, m_index, false);
      return;
    }
  }
  InvalidateRect(window, nullptr, FALSE);
}

LRESULT CTipOfTheDayDialog::PaintTipArea(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  EnsureMemoryPicture(window, dc);
  if (m_memoryDc != nullptr) {
    if (m_slide.Running())
      m_slide.Draw(m_memoryDc);
    else
      DrawTip(window, m_memoryDc, m_index);
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_memoryDc, r.left, r.top,
           SRCCOPY);
  }
  EndPaint(window, &paint);
  return 0;
}

void CTipOfTheDayDialog::DrawTip(HWND window, HDC dc, int index) {
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const bool square = cx == GetSystemMetrics(SM_CYSCREEN);
  const int d = square && cx >= 480 ? 4 : (square || m_wide) ? 2 : 1;
  LOGFONTW description{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(description), &description);
  description.lfHeight = description.lfHeight > 0 ? description.lfHeight - d : description.lfHeight + d;
  HFONT font = CreateFontIndirectW(&description);
  RECT client{};
  GetClientRect(window, &client);
  FillBackground(dc, client);
  if (index < 0 || index >= TipCount()) {
    DeleteObject(font);
    return;
  }
  const int inset = m_wide ? 16 : 8;
  RECT text{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
  HGDIOBJ oldFont = SelectObject(dc, font);
  const COLORREF oldColour = SetTextColor(dc, kTipTextColour);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, m_tips[static_cast<size_t>(index)].c_str(), -1, &text, DT_WORDBREAK);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

INT_PTR CTipOfTheDayDialog::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr ||
      (item->CtlID != static_cast<UINT>(kTipNextButton) && item->CtlID != static_cast<UINT>(kTipPreviousButton)))
    return TRUE;
  HDC dc = item->hDC;
  auto font = reinterpret_cast<HFONT>(SendMessageW(item->hwndItem, WM_GETFONT, 0, 0));
  if (font == nullptr)
    font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT rect = item->rcItem;
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_STATIC));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  WCHAR text[128] = {};
  GetWindowTextW(item->hwndItem, text, 128);
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  RECT textRect = rect;
  if (pressed) {
    textRect.left += m_wide ? 4 : 2;
    textRect.top += m_wide ? 4 : 2;
  }
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetBkMode(dc, oldMode);
  const int width = m_wide ? 2 : 1;
  HPEN dark = CreatePen(PS_SOLID, width, 0x606060);
  HPEN light = CreatePen(PS_SOLID, width, 0xD0D0D0);
  const int l = rect.left + width, t = rect.top + width;
  const int r = rect.right - width, b = rect.bottom - width;
  HGDIOBJ oldPen = SelectObject(dc, pressed ? light : dark);
  MoveToEx(dc, l, b, nullptr);
  LineTo(dc, r, b);
  LineTo(dc, r, t);
  SelectObject(dc, pressed ? dark : light);
  LineTo(dc, l, t);
  LineTo(dc, l, b);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(dark);
  DeleteObject(light);
  return TRUE;
}

LRESULT CTipOfTheDayDialog::TipAreaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CTipOfTheDayDialog*>(GetWindowLongPtrW(window, GWL_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      return self->PaintTipArea(window);
    case WM_TIMER:
      if (wParam == kSlideTimer)
        self->OnSlideTimer(window);
      return 0;
    default:
      return self->m_tipAreaPrevious != nullptr
                 ? CallWindowProcW(self->m_tipAreaPrevious, window, message, wParam, lParam)
                 : DefWindowProcW(window, message, wParam, lParam);
  }
}

INT_PTR ShowTipsDialog(UINT templateId, HWND owner, HMODULE programModule, UINT firstTipId,
                       int tipCount, HMODULE languageModule, uint8_t* showTips, int language) {
  CTipOfTheDayDialog dialog(language);
  dialog.LoadTips(programModule, firstTipId, tipCount, languageModule);
  if (dialog.TipCount() == 0)
    return 0;
  dialog.m_showTips = showTips != nullptr ? *showTips : 0;
  const INT_PTR result = dialog.DoModal(templateId, owner, programModule, 0);
  if (showTips != nullptr)
    *showTips = dialog.m_showTips;
  return result;
}
