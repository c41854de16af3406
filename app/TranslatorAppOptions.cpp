// CTranslatorApp: the three pages of the Options dialog (General, Font,
// Appearance): filling them from the settings, saving and applying them,
// their layout for the page's width, their scrolling and the unknown-word
// sample.
#include "app/TranslatorApp.h"

#include <algorithm>

#include "app/OptionsSheet.h"
#include "app/ui/DisplayUtils.h"
#include "platform/Format.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

// General page.
constexpr int kLanguageLabel = 542, kLanguageList = 543, kSplitGroup = 553, kSplitHorizontal = 552,
              kSplitVertical = 554, kTranslateOnPaste = 520, kWordGrabber = 548, kShowTips = 570,
              kTranslateWhenIdle = 571;
constexpr int kGeneralControls[] = {kLanguageLabel, kLanguageList,     kSplitGroup, kSplitHorizontal,  kSplitVertical,
                                    kTranslateOnPaste, kWordGrabber, kShowTips,   kTranslateWhenIdle};
// Font page.
constexpr int kSourceGroup = 528, kSourceFaceLabel = 538, kSourceFace = 526, kSourceSizeLabel = 534, kSourceSize = 531,
              kSourceClearType = 557, kTargetGroup = 529, kTargetFaceLabel = 539, kTargetFace = 527,
              kTargetSizeLabel = 535, kTargetSize = 532, kTargetClearType = 558;
constexpr int kFontControls[] = {kSourceGroup,     kSourceFaceLabel, kSourceFace, kSourceSizeLabel,
                                 kSourceSize,      kSourceClearType, kTargetGroup, kTargetFaceLabel,
                                 kTargetFace,      kTargetSizeLabel, kTargetSize, kTargetClearType};
constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 28};
// Appearance page.
constexpr int kMarkLabel = 20034, kMarkList = 20028, kColourLabel = 20035, kColourList = 20030, kSampleLabel = 20053,
              kSample = 20036, kSourceToolbar = 520, kTargetToolbar = 20031, kToolbarsBottom = 20032,
              kToolbarsSide = 20033;
constexpr int kAppearanceControls[] = {kMarkLabel,  kMarkList,      kColourLabel,   kColourList,     kSampleLabel,
                                       kSample,     kSourceToolbar, kTargetToolbar, kToolbarsBottom, kToolbarsSide};
constexpr UINT kMarkTexts = 350;      // "Underline", "*", "[]"
constexpr UINT kColourTexts = 57682;  // "Red" ... "Black"
constexpr UINT kSampleText = 57830;   // "Unknown words"

constexpr int kTextLength = 128;  // texts from the resource module: 127 and the NUL

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
void Check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
int Selection(HWND page, int id) { return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0)); }

// The selected item's text of a list, at most room - 1 units; empty when
// nothing is selected or the text is longer.
void SelectedText(HWND page, int id, WCHAR* text, int room) {
  text[0] = 0;
  const int selected = Selection(page, id);
  if (selected < 0)
    return;
  const LRESULT length = SendDlgItemMessageW(page, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length < 0 || length >= room)
    return;
  SendDlgItemMessageW(page, id, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
}

void AddStrings(HWND page, int id, HMODULE module, UINT first, int count) {
  for (int i = 0; i < count; ++i) {
    WCHAR text[kTextLength];
    if (LoadStringW(module, first + static_cast<UINT>(i), text, kTextLength) <= 0)
      text[0] = 0;
    SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

// The sheet's record of a page, found by its window (the record of the
// given index while the page is being made).
COptionsPage& PageState(HWND page, int index) {
  COptionsSheet& sheet = OptionsSheet();
  const int found = sheet.PageOf(page);
  return sheet.Page(found >= 0 ? found : index);
}

// Runs a layout unless two of the page's are already under way.
template <typename Layout>
void RunLayout(HWND page, int index, Layout layout) {
  COptionsPage& state = PageState(page, index);
  if (state.layoutDepth >= 2)
    return;
  ++state.layoutDepth;
  layout(state);
  --state.layoutDepth;
}

int ClientWidth(HWND page) {
  RECT client;
  GetClientRect(page, &client);
  return Width(client);
}

// --- Layouts ---

int GeneralContentHeight(HWND page, const COptionsPage& state) {
  return PageControlRect(page, kTranslateWhenIdle).bottom + state.scrollOffset;
}

void LayoutGeneral(HWND page, COptionsPage& state) {
  const int w = ClientWidth(page);
  const RECT label = PageControlRect(page, kLanguageLabel);
  const int x0 = label.left;
  const RECT list = PageControlRect(page, kLanguageList);
  const int listX = x0 + Width(label) + 7;
  PlacePageControl(page, kLanguageList, listX, list.top, w - listX - x0, Height(list) * 5);
  const RECT group = PageControlRect(page, kSplitGroup);
  PlacePageControl(page, kSplitGroup, x0, group.top, w - 2 * x0, Height(group));
  const RECT left = PageControlRect(page, kSplitHorizontal);
  const int half = (w - 2 * left.left) / 2;
  PlacePageControl(page, kSplitHorizontal, left.left, left.top, half, Height(left));
  const RECT right = PageControlRect(page, kSplitVertical);
  PlacePageControl(page, kSplitVertical, left.left + half, right.top, half, Height(right));

  static constexpr int kBoxes[] = {kTranslateOnPaste, kWordGrabber, kShowTips, kTranslateWhenIdle};
  RECT boxes[4];
  int widest = 0;
  for (int i = 0; i < 4; ++i) {
    boxes[i] = PageControlRect(page, kBoxes[i]);
    widest = std::max(widest, Width(boxes[i]));
  }
  const int x = boxes[0].left;
  // The row step: the gap below the first box to the one under it (the
  // second, or the third when the second stands beside the first).
  const RECT& below = boxes[1].top >= boxes[0].bottom ? boxes[1] : boxes[2];
  const int gap = below.top - boxes[0].bottom;
  if ((widest + x) * 2 + 7 <= w) {
    const int rightX = (w - 2 * x) / 2 + 7;
    const int secondTop = boxes[0].bottom + gap;
    PlacePageControl(page, kTranslateOnPaste, x, boxes[0].top, Width(boxes[0]), Height(boxes[0]));
    PlacePageControl(page, kWordGrabber, rightX, boxes[0].top, Width(boxes[1]), Height(boxes[1]));
    PlacePageControl(page, kShowTips, x, secondTop, Width(boxes[2]), Height(boxes[2]));
    PlacePageControl(page, kTranslateWhenIdle, rightX, secondTop, Width(boxes[3]), Height(boxes[3]));
  } else {
    int top = boxes[0].top;
    for (int i = 0; i < 4; ++i) {
      PlacePageControl(page, kBoxes[i], x, top, Width(boxes[i]), Height(boxes[i]));
      top += Height(boxes[i]) + gap;
    }
  }
  UpdatePageScroll(page, state, GeneralContentHeight(page, state), kGeneralControls, std::size(kGeneralControls));
}

int FontContentHeight(HWND page, const COptionsPage& state) {
  return PageControlRect(page, kTargetFace).bottom + state.scrollOffset + PageControlRect(page, kSourceGroup).top +
         state.scrollOffset;
}

void LayoutFont(HWND page, COptionsPage& state) {
  const int w = ClientWidth(page);
  if (w <= 0)
    return;
  const RECT sourceGroup = PageControlRect(page, kSourceGroup);
  const int x0 = sourceGroup.left;
  PlacePageControl(page, kSourceGroup, x0, sourceGroup.top, w - 2 * x0, Height(sourceGroup));
  const RECT targetGroup = PageControlRect(page, kTargetGroup);
  PlacePageControl(page, kTargetGroup, x0, targetGroup.top, w - 2 * x0, Height(targetGroup));
  const int g = PageControlRect(page, kSourceSize).left - PageControlRect(page, kSourceFace).right;
  const int innerLeft = x0 + g;
  const int innerWidth = w - 2 * x0 - 2 * g;
  const int firstWidth = ((innerWidth - g) / 3) * 2;
  for (int id : {kSourceFaceLabel, kSourceFace, kSourceClearType, kTargetFaceLabel, kTargetFace, kTargetClearType}) {
    const RECT r = PageControlRect(page, id);
    const bool list = id == kSourceFace || id == kTargetFace;
    PlacePageControl(page, id, innerLeft, r.top, firstWidth, list ? Height(r) * 5 : Height(r));
  }
  const int secondLeft = g + innerLeft + firstWidth;
  const int secondWidth = w - innerLeft - secondLeft;
  for (int id : {kSourceSizeLabel, kSourceSize, kTargetSizeLabel, kTargetSize}) {
    const RECT r = PageControlRect(page, id);
    const bool list = id == kSourceSize || id == kTargetSize;
    PlacePageControl(page, id, secondLeft, r.top, secondWidth, list ? Height(r) * 5 : Height(r));
  }
  UpdatePageScroll(page, state, FontContentHeight(page, state), kFontControls, std::size(kFontControls));
}

int AppearanceContentHeight(HWND page, const COptionsPage& state) {
  return PageControlRect(page, kToolbarsBottom).bottom + state.scrollOffset;
}

void LayoutAppearance(HWND page, COptionsPage& state) {
  UpdatePageScroll(page, state, AppearanceContentHeight(page, state), kAppearanceControls,
                   std::size(kAppearanceControls));
}

}  // namespace

// --- What every page does alike ---
namespace {

enum class EPageKind { General, Font, Appearance };

void LayoutPage(HWND page, EPageKind kind) {
  switch (kind) {
  case EPageKind::General: RunLayout(page, 0, [page](COptionsPage& s) { LayoutGeneral(page, s); }); break;
  case EPageKind::Font: RunLayout(page, 1, [page](COptionsPage& s) { LayoutFont(page, s); }); break;
  case EPageKind::Appearance: RunLayout(page, 2, [page](COptionsPage& s) { LayoutAppearance(page, s); }); break;
  }
}

void ScrollPageBy(HWND page, EPageKind kind, WPARAM wParam) {
  const int index = static_cast<int>(kind);
  COptionsPage& state = PageState(page, index);
  switch (kind) {
  case EPageKind::General:
    ScrollPage(page, state, wParam, GeneralContentHeight(page, state), kGeneralControls, std::size(kGeneralControls));
    break;
  case EPageKind::Font:
    ScrollPage(page, state, wParam, FontContentHeight(page, state), kFontControls, std::size(kFontControls));
    break;
  case EPageKind::Appearance:
    ScrollPage(page, state, wParam, AppearanceContentHeight(page, state), kAppearanceControls,
               std::size(kAppearanceControls));
    break;
  }
}

// The messages every page answers the same way; true when handled.
bool CommonPageMessage(CTranslatorApp& core, HWND page, EPageKind kind, UINT message, WPARAM wParam, LPARAM lParam,
                       INT_PTR* answer) {
  *answer = TRUE;
  switch (message) {
  case WM_SIZE:
    LayoutPage(page, kind);
    return true;
  case WM_VSCROLL:
    ScrollPageBy(page, kind, wParam);
    return true;
  case WM_DESTROY:
    PageState(page, static_cast<int>(kind)).scrollOffset = 0;
    *answer = FALSE;
    return true;
  case WM_SETTINGCHANGE:
    if (wParam == SPI_SETSIPINFO && core.m_mainWindow != nullptr)
      SendMessageW(core.m_mainWindow, message, wParam, lParam);
    return true;
  case WM_HELP:
    core.ShowHelp(nullptr, nullptr);
    return true;
  default:
    return false;
  }
}

// After a page saved: the main window repainted and the page gone.
void FinishPage(CTranslatorApp& core, HWND page) {
  if (core.m_mainWindow != nullptr)
    InvalidateRect(core.m_mainWindow, nullptr, TRUE);
  DestroyWindow(page);
}

}  // namespace

INT_PTR CTranslatorApp::GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = FALSE;
  if (CommonPageMessage(*this, page, EPageKind::General, message, wParam, lParam, &answer))
    return answer;
  switch (message) {
  case WM_INITDIALOG: {
    CAppSettings& s = GetSettings();
    Check(page, kTranslateOnPaste, s.AutoTranslate.Value());
    Check(page, kWordGrabber, s.Popup_Enabled.Value());
    Check(page, kShowTips, s.ShowTips.Value());
    Check(page, kTranslateWhenIdle, s.AutoTranslateTimer.Value());
    SendDlgItemMessageW(page, kLanguageList, CB_RESETCONTENT, 0, 0);
    for (int i = 0; const UiLanguageRecord* row = GetUiLanguage(i); ++i) {
      if (!row->available)
        continue;
      const LRESULT item =
          SendDlgItemMessageW(page, kLanguageList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row->name));
      if (item < 0)
        continue;
      SendDlgItemMessageW(page, kLanguageList, CB_SETITEMDATA, static_cast<WPARAM>(item), row->languageId);
      if (static_cast<DWORD>(s.InterfaceLang.Value()) == row->languageId)
        SendDlgItemMessageW(page, kLanguageList, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
    Check(page, kSplitVertical, s.VerticalSplitter.Value());
    Check(page, kSplitHorizontal, !s.VerticalSplitter.Value());
    LayoutPage(page, EPageKind::General);
    return TRUE;
  }
  case WM_COMMAND: {
    if (LOWORD(wParam) != IDOK)
      return FALSE;
    CAppSettings& s = GetSettings();
    s.AutoTranslate = Checked(page, kTranslateOnPaste);
    s.Popup_Enabled = Checked(page, kWordGrabber);
    s.ShowTips = Checked(page, kShowTips);
    s.AutoTranslateTimer = Checked(page, kTranslateWhenIdle);
    {
      const int selected = Selection(page, kLanguageList);
      const UiLanguageRecord* first = GetUiLanguage(0);
      if (selected >= 0)
        s.InterfaceLang = static_cast<int32_t>(
            SendDlgItemMessageW(page, kLanguageList, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
      else
        s.InterfaceLang = first != nullptr ? static_cast<int32_t>(first->languageId) : 1033;
    }
    s.VerticalSplitter = Checked(page, kSplitVertical);
    LoadInterfaceLanguage(s.InterfaceLang.Value(), true);
    FinishPage(*this, page);
    return TRUE;
  }
  default:
    return FALSE;
  }
}

INT_PTR CTranslatorApp::FontPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = FALSE;
  if (CommonPageMessage(*this, page, EPageKind::Font, message, wParam, lParam, &answer))
    return answer;
  static constexpr int kFaces[2] = {kSourceFace, kTargetFace};
  static constexpr int kSizes[2] = {kSourceSize, kTargetSize};
  static constexpr int kClearType[2] = {kSourceClearType, kTargetClearType};
  switch (message) {
  case WM_INITDIALOG: {
    for (int id : {kSourceFace, kSourceSize, kTargetFace, kTargetSize})
      SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
    HDC screen = GetDC(nullptr);
    for (int pane = 0; pane < 2; ++pane) {
      WCHAR face[32] = {};
      int size = 0;
      bool clearType = false;
      GetFontSettings(pane, face, &size, &clearType);
      for (int value : kFontSizes) {
        WCHAR text[8];
        wsprintfW(text, u"%d", value);
        const LRESULT item = SendDlgItemMessageW(page, kSizes[pane], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (value == size)
          SendDlgItemMessageW(page, kSizes[pane], CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      }
      EnumFontsIntoCombo(screen, GetDlgItem(page, kFaces[pane]));
      SendDlgItemMessageW(page, kFaces[pane], CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
      Check(page, kClearType[pane], clearType);
    }
    ReleaseDC(nullptr, screen);
    LayoutPage(page, EPageKind::Font);
    return TRUE;
  }
  case WM_COMMAND:
    if (LOWORD(wParam) != IDOK)
      return FALSE;
    for (int pane = 0; pane < 2; ++pane) {
      WCHAR face[100], sizeText[10];
      SelectedText(page, kFaces[pane], face, 100);
      SelectedText(page, kSizes[pane], sizeText, 10);
      int size = 0;
      for (int i = 0; sizeText[i] >= u'0' && sizeText[i] <= u'9'; ++i)
        size = size * 10 + (sizeText[i] - u'0');
      SetFontSettings(pane, face, size, Checked(page, kClearType[pane]));
    }
    SetDirection(GetSettings().LangIndex.Value());
    FinishPage(*this, page);
    return TRUE;
  default:
    return FALSE;
  }
}

INT_PTR CTranslatorApp::AppearancePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = FALSE;
  // The sample gets its own procedure back before it goes.
  if (message == WM_DESTROY && m_sampleProcPrevious != nullptr)
    if (HWND sample = GetDlgItem(page, kSample)) {
      SetWindowLongPtrW(sample, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_sampleProcPrevious));
      SetWindowLongPtrW(sample, GWLP_USERDATA, 0);
    }
  if (CommonPageMessage(*this, page, EPageKind::Appearance, message, wParam, lParam, &answer))
    return answer;
  switch (message) {
  case WM_INITDIALOG: {
    CAppSettings& s = GetSettings();
    if (HWND sample = GetDlgItem(page, kSample)) {
      m_sampleProcPrevious = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(sample, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UnknownWordSampleProc)));
      SetWindowLongPtrW(sample, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    SendDlgItemMessageW(page, kMarkList, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(page, kColourList, CB_RESETCONTENT, 0, 0);
    Check(page, kSourceToolbar, s.SourceToolbar.Value());
    Check(page, kTargetToolbar, s.TargetToolbar.Value());
    Check(page, kToolbarsBottom, s.HT.Value());
    Check(page, kToolbarsSide, !s.HT.Value());
    AddStrings(page, kMarkList, m_resourceModule, kMarkTexts, 3);
    SendDlgItemMessageW(page, kMarkList, CB_SETCURSEL, static_cast<WPARAM>(s.UnfoundSelection.Value()), 0);
    EnableWindow(GetDlgItem(page, kColourList), s.UnfoundSelection.Value() > 0 ? FALSE : TRUE);
    AddStrings(page, kColourList, m_resourceModule, kColourTexts, kUnderlineColorCount);
    SendDlgItemMessageW(page, kColourList, CB_SETCURSEL, static_cast<WPARAM>(s.UnderLineColor.Value()), 0);
    LayoutPage(page, EPageKind::Appearance);
    return TRUE;
  }
  case WM_COMMAND: {
    const int id = LOWORD(wParam);
    if (id == IDOK) {
      CAppSettings& s = GetSettings();
      s.HT = Checked(page, kToolbarsBottom);
      s.SourceToolbar = Checked(page, kSourceToolbar);
      s.TargetToolbar = Checked(page, kTargetToolbar);
      s.UnderLineColor = Selection(page, kColourList);
      s.UnfoundSelection = Selection(page, kMarkList);
      LoadInterfaceLanguage(s.InterfaceLang.Value(), true);
      FinishPage(*this, page);
      return TRUE;
    }
    if (HIWORD(wParam) == CBN_SELCHANGE && (id == kMarkList || id == kColourList)) {
      if (id == kMarkList)
        EnableWindow(GetDlgItem(page, kColourList), Selection(page, kMarkList) == 0 ? TRUE : FALSE);
      InvalidateRect(GetDlgItem(page, kSample), nullptr, FALSE);
      return TRUE;
    }
    return FALSE;
  }
  default:
    return FALSE;
  }
}

LRESULT UnknownWordSampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* core = reinterpret_cast<CTranslatorApp*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (core == nullptr || core->m_sampleProcPrevious == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(0xC0FFFF);
    FillRect(dc, &client, brush);
    HWND page = GetParent(window);
    const int colour = Selection(page, kColourList);
    const int mark = Selection(page, kMarkList);
    const CAppSettings& s = core->GetSettings();
    // A colour list without a selection draws in the table's first colour.
    const COLORREF penColour = s.UnderlineColors[colour >= 0 && colour < kUnderlineColorCount ? colour : 0];
    HPEN pen = CreatePen(PS_SOLID, core->m_wideScreen ? 2 : 1, penColour);
    WCHAR word[63];
    if (LoadStringW(core->m_resourceModule, kSampleText, word, 63) <= 0)
      word[0] = 0;
    WCHAR text[66];
    if (mark == 1)
      wsprintfW(text, u"*%s", word);
    else if (mark == 2)
      wsprintfW(text, u"[%s]", word);
    else
      wsprintfW(text, u"%s", word);
    int length = 0;
    while (text[length] != 0)
      ++length;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, length, &extent);
    RECT textRect;
    textRect.left = client.right / 2 - extent.cx / 2;
    textRect.top = client.bottom / 2 - extent.cy / 2;
    textRect.right = textRect.left + extent.cx;
    textRect.bottom = textRect.top + extent.cy;
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, length, &textRect, DT_CENTER);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    if (mark == 0) {
      MoveToEx(dc, textRect.left, textRect.bottom, nullptr);
      LineTo(dc, textRect.right, textRect.bottom);
    }
    SelectObject(dc, previousPen);
    DeleteObject(pen);
    DeleteObject(brush);
    EndPaint(window, &paint);
  }
  return CallWindowProcW(core->m_sampleProcPrevious, window, message, wParam, lParam);
}
