// The edit control's costs on a 100 KB text wrapped at a 240-pixel screen's
// width: a typed character with the repaint it causes, WM_SETTEXT with the
// whole wrap, EM_POSFROMCHAR, a page of scrolling; and a text of one
// million characters in one line.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

std::u16string Text100K() {
  const std::u16string sentence =
      u"La traducci\u00F3n conserva cada palabra en su sitio y marca las que no conoce. ";
  std::u16string text;
  int sentences = 0;
  while (text.size() < 100 * 1024) {
    text += sentence;
    if (++sentences % 5 == 0)
      text += u"\r\n";
  }
  return text;
}

std::u16string OneLine(size_t length) {
  const std::u16string word = u"palabra ";
  std::u16string text;
  while (text.size() < length)
    text += word;
  text.resize(length);
  return text;
}

// A screen, a parent and one edit in DejaVu Sans at 14 pixels.
class CEditBench {
public:
  explicit CEditBench(DWORD style, const std::u16string& text) : m_screen(SIZE{240, 320}) {
    RegisterEditClass(nullptr);
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = u"EditBenchParent";
    RegisterClassW(&cls);
    m_font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
    m_parent = CreateWindowExW(0, u"EditBenchParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                               nullptr, nullptr, nullptr, nullptr);
    m_edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 4, 4, 232,
                             312, m_parent, nullptr, nullptr, nullptr);
    SendMessageW(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    SendMessageW(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SetFocus(m_edit);
    Settle();
  }
  ~CEditBench() {
    DestroyWindow(m_parent);
    RunThreadEndHooks();
    UnregisterClassW(u"EditBenchParent", nullptr);
    UnregisterEditClass(nullptr);
    DeleteObject(m_font);
  }
  HWND Edit() const { return m_edit; }
  void Settle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
  }

private:
  CHeadlessScreen m_screen;
  HFONT m_font = nullptr;
  HWND m_parent = nullptr;
  HWND m_edit = nullptr;
};

constexpr DWORD kPane = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;

// One character typed in the middle and painted, then taken back.
void TypeAndRepaint(benchmark::State& state, DWORD style, const std::u16string& text) {
  CEditBench bench(style, text);
  HWND edit = bench.Edit();
  const WPARAM middle = text.size() / 2;
  SendMessageW(edit, EM_SETSEL, middle, static_cast<LPARAM>(middle));
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  UpdateWindow(edit);
  for (auto _ : state) {
    SendMessageW(edit, WM_CHAR, u'x', 0);
    UpdateWindow(edit);
    SendMessageW(edit, WM_CHAR, 0x08, 0);
    UpdateWindow(edit);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_TypeCharacter100KB(benchmark::State& state) {
  TypeAndRepaint(state, kPane, Text100K());
}
BENCHMARK(BM_TypeCharacter100KB)->Unit(benchmark::kMicrosecond);

void BM_SetText100KB(benchmark::State& state) {
  const std::u16string text = Text100K();
  CEditBench bench(kPane, u"");
  for (auto _ : state)
    SendMessageW(bench.Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_SetText100KB)->Unit(benchmark::kMillisecond);

void BM_PosFromChar100KB(benchmark::State& state) {
  const std::u16string text = Text100K();
  CEditBench bench(kPane, text);
  WPARAM position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SendMessageW(bench.Edit(), EM_POSFROMCHAR, position, 0));
    position = (position + 7919) % text.size();
  }
}
BENCHMARK(BM_PosFromChar100KB);

void BM_ScrollPage100KB(benchmark::State& state) {
  CEditBench bench(kPane, Text100K());
  HWND edit = bench.Edit();
  bool down = true;
  int pages = 0;
  for (auto _ : state) {
    SendMessageW(edit, WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
    UpdateWindow(edit);
    if (++pages == 50) {
      pages = 0;
      down = !down;
    }
  }
}
BENCHMARK(BM_ScrollPage100KB)->Unit(benchmark::kMicrosecond);

// One million characters without a break: wrapped in a pane, and as one
// long line in a single-line field.
void BM_SetTextMillionLine(benchmark::State& state) {
  const std::u16string text = OneLine(1000000);
  CEditBench bench(kPane, u"");
  for (auto _ : state)
    SendMessageW(bench.Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
BENCHMARK(BM_SetTextMillionLine)->Unit(benchmark::kMillisecond);

void BM_TypeCharacterMillionLineWrapped(benchmark::State& state) {
  TypeAndRepaint(state, kPane, OneLine(1000000));
}
BENCHMARK(BM_TypeCharacterMillionLineWrapped)->Unit(benchmark::kMicrosecond);

void BM_TypeCharacterMillionLineSingle(benchmark::State& state) {
  TypeAndRepaint(state, ES_AUTOHSCROLL, OneLine(1000000));
}
BENCHMARK(BM_TypeCharacterMillionLineSingle)->Unit(benchmark::kMicrosecond);

void BM_PosFromCharMillionLineSingle(benchmark::State& state) {
  CEditBench bench(ES_AUTOHSCROLL, OneLine(1000000));
  WPARAM position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SendMessageW(bench.Edit(), EM_POSFROMCHAR, position, 0));
    position = (position + 7919) % 1000000;
  }
}
BENCHMARK(BM_PosFromCharMillionLineSingle)->Unit(benchmark::kMicrosecond);

}  // namespace
