// The edit control on outside text and key strokes: the first half of the
// input is set as its text (UTF-16, any units), the rest drives it two
// bytes a step (typing, keys, selections, the clipboard, undo, scrolling,
// a new width). After every step the lines cover the text in order, the
// selection lies in it and the scroll bar shows the first visible line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/Memory.h"
#include "platform/Thread.h"
#include "platform/backend/InputTranslation.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr BYTE kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN,   VK_HOME,
                          VK_END,  VK_PRIOR, VK_NEXT, VK_DELETE, VK_BACK};

struct SWorld {
  SWorld() : screen(SIZE{240, 320}) {
    RegisterEditClass(nullptr);
    font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
  }
  CHeadlessScreen screen;
  HFONT font = nullptr;
};

void PutOnClipboard(const std::u16string& text) {
  if (!OpenClipboard(nullptr))
    return;
  EmptyClipboard();
  HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
  if (block != nullptr) {
    std::copy(text.begin(), text.end(), static_cast<WCHAR*>(block));
    static_cast<WCHAR*>(block)[text.size()] = 0;
    if (SetClipboardData(CF_UNICODETEXT, block) == nullptr)
      LocalFree(block);
  }
  CloseClipboard();
}

void CheckShape(HWND edit) {
  const auto length = static_cast<int>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
  const auto lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  fuzz::Check(lines >= 1, "there is a line");
  int previous = -1;
  for (int line = 0; line < lines; ++line) {
    const auto index =
        static_cast<int>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    fuzz::Check(index > previous || (line == 0 && index == 0), "lines start in order");
    fuzz::Check(index <= length, "lines start in the text");
    const auto count =
        static_cast<int>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
    fuzz::Check(index + count <= length, "lines end in the text");
    fuzz::Check(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0) == line,
                "a line's start is on it");
    previous = index;
  }
  fuzz::Check(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(lines), 0) == -1,
              "no line past the last");
  fuzz::Check(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(length) + 1, 0) == -1,
              "nothing past the end");
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  fuzz::Check(start <= end && static_cast<int>(end) <= length, "the selection lies in the text");
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  fuzz::Check(GetScrollInfo(edit, SB_VERT, &info) != FALSE, "the bar is there");
  fuzz::Check(info.nPos == SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0),
              "the bar shows the first line");
  fuzz::Check(info.nMax == lines - 1, "the bar's range is the lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SWorld* world = new SWorld;
  const size_t half = (size / 2) & ~static_cast<size_t>(1);
  std::u16string text;
  for (size_t i = 0; i + 1 < half; i += 2)
    text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  HWND edit = CreateWindowExW(0, u"EDIT", u"",
                              WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0,
                              0, 200, 120, nullptr, nullptr, nullptr, nullptr);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(world->font), FALSE);
  SendMessageW(edit, EM_LIMITTEXT, 4000, 0);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SetFocus(edit);
  CheckShape(edit);
  for (size_t i = half; i + 1 < size; i += 2) {
    const uint8_t operation = data[i];
    const uint8_t value = data[i + 1];
    switch (operation % 12) {
      case 0:
        SendMessageW(edit, WM_CHAR,
                     value < 0x20 ? u'\r' : static_cast<WPARAM>(value) | (operation & 0xF0) << 4,
                     0);
        break;
      case 1:
        SendMessageW(edit, WM_KEYDOWN, kKeys[value % std::size(kKeys)], 0);
        break;
      case 2:
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(static_cast<int8_t>(value)) * 7,
                     (operation >> 4) * 31 - 1);
        break;
      case 3:
        PutOnClipboard(text.substr(value % (text.size() + 1), operation));
        SendMessageW(edit, WM_PASTE, 0, 0);
        break;
      case 4:
        SendMessageW(edit, WM_CUT, 0, 0);
        break;
      case 5:
        SendMessageW(edit, EM_UNDO, 0, 0);
        break;
      case 6:
        SendMessageW(edit, WM_VSCROLL, MAKEWPARAM(value % 9, value), 0);
        break;
      case 7: {
        RECT rect{0, 0, value, 120};
        SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
        break;
      }
      case 8:
        SendMessageW(edit, WM_CHAR, 0x08, 0);
        break;
      case 9:
        SendMessageW(edit, WM_LBUTTONDOWN, 0, MAKELPARAM(value, operation));
        SendMessageW(edit, WM_LBUTTONDBLCLK, 0, MAKELPARAM(value, operation));
        break;
      case 10:
        SendMessageW(edit, EM_LINESCROLL, 0, static_cast<int8_t>(value));
        break;
      default:
        SendMessageW(edit, EM_REPLACESEL, TRUE,
                     reinterpret_cast<LPARAM>(text.c_str() + value % (text.size() + 1)));
        break;
    }
    CheckShape(edit);
  }
  UpdateWindow(edit);
  DestroyWindow(edit);
  return 0;
}
