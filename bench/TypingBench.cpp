// Typing into the translator's source pane: a character typed into the
// middle of a 100 KB text with 200 unknown-word marks, through the core's
// edit procedure that keeps the marks under their words; alone, and with
// the pane painted again. And a 100 KB UTF-16 text file loaded into the
// pane and shown.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "app/TranslatorAppDocuments.h"
#include "app/ui/TextEntry.h"
#include "bench/AppBenchScreen.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Edit.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace {

// Nothing is translated: typing is timed alone.
class CBenchTranslator : public CAppBenchTranslator {
public:
  using CAppBenchTranslator::CAppBenchTranslator;
  void Translate(bool) override {}
};

constexpr int kMarks = 200;

// 100 KB of words (12,800 of eight characters) and a mark on every 64th.
void Fill(CTextEntry& pane) {
  std::u16string text;
  for (int i = 0; i < 12'800; ++i)
    text += u"palabra ";
  SetWindowTextW(pane.Edit(), text.c_str());
  pane.Marks().RemoveAll();
  for (int i = 0; i < kMarks; ++i)
    pane.Marks().Add(i * 64 * 8, i * 64 * 8 + 7);
}

void TypeIntoTheMiddle(benchmark::State& state, bool paint) {
  SAppBenchScreen bench;
  CBenchTranslator app(bench.product);
  if (!app.CreateWindows()) {
    state.SkipWithError("no main window");
    return;
  }
  PumpAppMessages();
  CTextEntry& pane = *app.m_sourcePane;
  Fill(pane);
  const HWND edit = pane.Edit();
  // Between the 100th and the 101st mark.
  const LPARAM at = 100 * 64 * 8 + 20;
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
  PumpAppMessages();
  for (auto _ : state) {
    SendMessageW(edit, WM_CHAR, 'x', 0);
    if (paint)
      UpdateWindow(edit);
  }
  state.counters["marks"] = pane.Marks().GetSize();
  state.counters["text_kb"] = static_cast<double>(GetWindowTextLengthW(edit)) / 1024;
  if (pane.Marks().GetSize() != kMarks || pane.Marks().GetAt(101).start != 101 * 64 * 8 + state.iterations())
    state.SkipWithError("the marks were not kept");
  PumpAppMessages();
}

void BM_TypedCharacterWith200Marks(benchmark::State& state) { TypeIntoTheMiddle(state, false); }
BENCHMARK(BM_TypedCharacterWith200Marks)->Unit(benchmark::kMicrosecond);

void BM_TypedCharacterWith200MarksPainted(benchmark::State& state) { TypeIntoTheMiddle(state, true); }
BENCHMARK(BM_TypedCharacterWith200MarksPainted)->Unit(benchmark::kMicrosecond);

// A 100 KB UTF-16 file (its byte-order mark, then 51,200 characters of
// words and line ends) read into the source pane and painted.
void BM_LoadAndShow100KBFile(benchmark::State& state) {
  SAppBenchScreen bench;
  CBenchTranslator app(bench.product);
  if (!app.CreateWindows()) {
    state.SkipWithError("no main window");
    return;
  }
  PumpAppMessages();
  const std::string file = bench.folder + "/text.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    const std::string line = "Las palabras de la linea.\r\n";  // 27 characters
    for (size_t written = 0; written + line.size() <= 51'199; written += line.size())
      for (char c : line)
        out.put(c).put('\0');
  }
  std::u16string path = u"\\host";
  for (char c : file)
    path.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
  CTextEntry& pane = *app.m_sourcePane;
  for (auto _ : state) {
    if (!LoadPaneFromFile(&app, &pane, path.c_str())) {
      state.SkipWithError("the file was not read");
      break;
    }
    UpdateWindow(pane.Edit());
  }
  state.counters["text_kb"] = static_cast<double>(GetWindowTextLengthW(pane.Edit())) * 2 / 1024;
  PumpAppMessages();
}
BENCHMARK(BM_LoadAndShow100KBFile)->Unit(benchmark::kMillisecond);

}  // namespace
