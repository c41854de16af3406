// The translator program's core: a 1,000-word text through the translation
// worker against the same text through KV_Translate called directly (as
// tools/kvtranslate calls it), and the settings that a splitter drag writes
// (five each move).
//
// The engine starts from the folder of the running program, so the
// benchmark lays out DATA beside itself from the tiny data set.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/AppSettings.h"
#include "app/ProductInfo.h"
#include "app/TranslateWorker.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "bench/AppBenchScreen.h"
#include "engine/api/kestrelon.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  char16_t path[4096];
  const DWORD n = GetModuleFileNameW(nullptr, path, 4096);
  std::u16string windows(path, n);
  for (char16_t& c : windows)
    if (c == u'\\')
      c = u'/';
  std::string posix;
  Utf16ToUtf8(windows.data(), windows.size(), posix);
  return fs::path(posix).parent_path();
}

bool LayOutData() {
  const fs::path data = ProgramFolder() / "DATA";
  std::error_code failed;
  fs::remove_all(data, failed);
  fs::copy(KESTRELON_TINY_DATA_DIR, data, fs::copy_options::recursive, failed);
  return !failed;
}

// 200 sentences of five words.
std::u16string ThousandWords() {
  std::u16string text;
  for (int i = 0; i < 200; ++i)
    text += u"The white houses are big. ";
  return text;
}

// The engine library, loaded and started once for the process (its
// engine cannot be started twice).
CTranslateWorker* g_worker = nullptr;
bool g_done = false;

struct SOwner : CTranslateOwner {
  HWND window = nullptr;
  HWND GetResultWindow() override { return window; }
  void SetProgress(int) override {}
};

LRESULT ResultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTranslationDoneMessage || message == kTranslationFailedMessage) {
    benchmark::DoNotOptimize(wParam);
    g_done = true;
    PostMessageW(window, WM_NULL, 0, 0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

SOwner& Owner() {
  static SOwner owner;
  return owner;
}

bool StartWorker(benchmark::State& state) {
  if (g_worker != nullptr)
    return g_worker->kvTranslate != nullptr;
  if (!LayOutData()) {
    state.SkipWithError("cannot copy the tiny data set from " KESTRELON_TINY_DATA_DIR);
    return false;
  }
  WNDCLASSW cls{};
  cls.lpfnWndProc = ResultProcedure;
  cls.lpszClassName = u"BenchResult";
  RegisterClassW(&cls);
  Owner().window = CreateWindowExW(0, u"BenchResult", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  g_worker = new CTranslateWorker(&Owner());
  if (!g_worker->LoadEngine(Utf8ToUtf16(KESTRELON_LIBRARY_FILE).c_str())) {
    state.SkipWithError("the engine did not start");
    return false;
  }
  return true;
}

void BM_ThousandWordsDirect(benchmark::State& state) {
  if (!StartWorker(state))
    return;
  const std::u16string text = ThousandWords();
  for (auto _ : state) {
    char16_t* result = nullptr;
    int32_t length = 0;
    if (g_worker->kvTranslate(text.c_str(), static_cast<int32_t>(text.size() + 1), &result, &length) != 0) {
      state.SkipWithError("KV_Translate failed");
      break;
    }
    benchmark::DoNotOptimize(result);
    g_worker->kvFree();
  }
  state.counters["words"] = 1000;
}
BENCHMARK(BM_ThousandWordsDirect)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ThousandWordsThroughWorker(benchmark::State& state) {
  if (!StartWorker(state))
    return;
  const std::u16string text = ThousandWords();
  for (auto _ : state) {
    g_done = false;
    g_worker->Submit(text.c_str(), static_cast<DWORD>(text.size() + 1));
    MSG msg;
    while (!g_done && GetMessageW(&msg, nullptr, 0, 0))
      DispatchMessageW(&msg);
  }
  state.counters["words"] = 1000;
}
BENCHMARK(BM_ThousandWordsThroughWorker)->Unit(benchmark::kMillisecond)->Iterations(20);

// The two roads in turns, so that the load of the machine meets both
// alike: the time of each and the worker's over the direct call.
void BM_WorkerOverDirectInTurns(benchmark::State& state) {
  if (!StartWorker(state))
    return;
  const std::u16string text = ThousandWords();
  double direct = 0;
  double worker = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    char16_t* result = nullptr;
    int32_t length = 0;
    g_worker->kvTranslate(text.c_str(), static_cast<int32_t>(text.size() + 1), &result, &length);
    g_worker->kvFree();
    auto t1 = std::chrono::steady_clock::now();
    g_done = false;
    g_worker->Submit(text.c_str(), static_cast<DWORD>(text.size() + 1));
    MSG msg;
    while (!g_done && GetMessageW(&msg, nullptr, 0, 0))
      DispatchMessageW(&msg);
    auto t2 = std::chrono::steady_clock::now();
    direct += std::chrono::duration<double, std::milli>(t1 - t0).count();
    worker += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["direct_ms"] = direct / n;
  state.counters["worker_ms"] = worker / n;
  state.counters["worker/direct"] = direct > 0 ? worker / direct : 0;
}
BENCHMARK(BM_WorkerOverDirectInTurns)->Unit(benchmark::kMillisecond)->Iterations(30);

// 100 splitter moves, each writing the five split positions.
void BM_SplitterMovesSettings(benchmark::State& state) {
  std::string folder = (fs::temp_directory_path() / "kbenchXXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  SetRegistryFolder(folder.c_str());
  {
    CAppSettings settings(u"Software\\Pembrolite\\MTENES", 240);
    for (auto _ : state) {
      for (int move = 0; move < 100; ++move) {
        settings.MiddleYKbd = 100 + move;
        settings.MiddleYNoKbd = 140 + move;
        settings.MiddleYKbdRotated = 80 + move;
        settings.MiddleYNoKbdRotated = 110 + move;
        settings.MiddleX = 120 + move;
      }
    }
  }
  SetRegistryFolder(nullptr);
  fs::remove_all(folder);
  state.counters["writes"] = 500;
}
BENCHMARK(BM_SplitterMovesSettings)->Unit(benchmark::kMillisecond);

// --- The application object on the headless screen ---

// The product with the engine taken as loaded, and a start that ends as
// soon as the program reaches its message loop: the command line's turn
// closes the main window, so the loop sees WM_QUIT at once.
class CBenchTranslator : public CAppBenchTranslator {
public:
  using CAppBenchTranslator::CAppBenchTranslator;
  bool ProcessCommandLine(LPCWSTR) override {
    if (closeAtStart)
      PostMessageW(m_mainWindow, WM_CLOSE, 0, 0);
    return true;
  }
  bool closeAtStart = true;
};

// Start to message loop less the engine's own start (KV_Init): the single
// instance, the splash (its minimum time passes on the virtual clock), the
// windows, panes, fonts and layout, and the end of the run.
void BM_StartToMessageLoopBesidesTheEngine(benchmark::State& state) {
  SAppBenchScreen bench;
  for (auto _ : state) {
    auto app = std::make_unique<CBenchTranslator>(bench.product);
    CTranslatorApp* core = app.get();
    SetAppCore(core);
    core->Run();
    SetAppCore(nullptr);
    app.reset();
  }
}
BENCHMARK(BM_StartToMessageLoopBesidesTheEngine)->Unit(benchmark::kMillisecond)->Iterations(20);

// 100 moves of a splitter drag through the bar's procedure: each lays the
// panes out again and writes the five split positions.
void BM_SplitterMovesThroughTheBar(benchmark::State& state) {
  SAppBenchScreen bench;
  CBenchTranslator app(bench.product);
  if (!app.CreateWindows()) {
    state.SkipWithError("no main window");
    return;
  }
  HWND bar = app.m_splitterWindow;
  for (auto _ : state) {
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 2));
    for (int move = 0; move < 100; ++move)
      SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, static_cast<WORD>(move % 50)));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(30, 2));
  }
  state.counters["moves"] = 100;
}
BENCHMARK(BM_SplitterMovesThroughTheBar)->Unit(benchmark::kMillisecond);

// --- The translation direction ---

// One change of direction there and back with the engine's KV_SetLangPair
// included: the log line, the settings, the emptied target, the fonts, the
// caption and the input method, twice.
void BM_DirectionChangeThereAndBack(benchmark::State& state) {
  if (!StartWorker(state))
    return;
  SAppBenchScreen bench;
  CBenchTranslator app(bench.product);
  if (!app.CreateWindows()) {
    state.SkipWithError("no main window");
    return;
  }
  app.m_worker = std::make_unique<CTranslateWorker>(&app);
  app.m_worker->kvSetLangPair = g_worker->kvSetLangPair;
  for (auto _ : state) {
    app.SetDirection(1);
    app.SetDirection(0);
  }
  if (app.LangIndex.Value() != 0)
    state.SkipWithError("the engine refused a direction");
  g_worker->kvSetLangPair(0);
  state.counters["changes"] = 2;
}
BENCHMARK(BM_DirectionChangeThereAndBack)->Unit(benchmark::kMillisecond);

}  // namespace
