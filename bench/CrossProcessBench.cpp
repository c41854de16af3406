// Round trips to a window of another process of the window session: a
// plain SendMessageW, and the WM_COPYDATA hand-over of a command line
// (found by class, then sent). The other process is this program started
// again with --peer SESSION.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/ChildProcess.h"
#include "platform/PathNames.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/user/User.h"
#include "platform/user/WindowSession.h"

namespace {

constexpr UINT kAddOne = WM_USER + 1;
HWND g_peer = nullptr;

LRESULT PeerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case kAddOne:
    return static_cast<LRESULT>(wParam + 1);
  case WM_COPYDATA:
    return static_cast<LRESULT>(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->cbData);
  case WM_CLOSE:
    DestroyWindow(window);
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

int RunPeer(const char* session) {
  if (!JoinWindowSession(session))
    return 1;
  WNDCLASSW cls{};
  cls.lpfnWndProc = PeerProcedure;
  cls.lpszClassName = u"BenchPeer";
  RegisterClassW(&cls);
  CreateWindowW(u"BenchPeer", u"Peer", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    DispatchMessageW(&msg);
  LeaveWindowSession();
  return 0;
}

void CrossProcessSend(benchmark::State& state) {
  WPARAM value = 0;
  for (auto _ : state) {
    const LRESULT answer = SendMessageW(g_peer, kAddOne, value, 0);
    if (answer != static_cast<LRESULT>(value + 1))
      state.SkipWithError("wrong answer");
    ++value;
  }
}
BENCHMARK(CrossProcessSend);

void CopyDataHandOver(benchmark::State& state) {
  const std::u16string line = u"wendrel.exe /open \"C:\\My Documents\\letter to the bank.txt\"";
  COPYDATASTRUCT copy{10, static_cast<DWORD>((line.size() + 1) * sizeof(char16_t)), const_cast<char16_t*>(line.c_str())};
  for (auto _ : state) {
    HWND first = FindWindowW(u"BenchPeer", nullptr);
    if (SendMessageW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)) != static_cast<LRESULT>(copy.cbData))
      state.SkipWithError("hand-over refused");
  }
}
BENCHMARK(CopyDataHandOver);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--peer") == 0)
    return RunPeer(argv[2]);
  benchmark::Initialize(&argc, argv);
  const std::string session = "bench-" + std::to_string(GetCurrentProcessId());
  if (!JoinWindowSession(session.c_str()))
    return 1;
  std::string program = KESTRELON_CROSS_PROCESS_BENCH;
  for (char& c : program)
    if (c == '/')
      c = '\\';
  std::u16string line = Utf8ToUtf16(program + " --peer " + session);
  PROCESS_INFORMATION peer{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &peer))
    return 1;
  for (int tries = 0; tries < 5000 && g_peer == nullptr; ++tries) {
    g_peer = FindWindowW(u"BenchPeer", nullptr);
    if (g_peer == nullptr)
      Sleep(1);
  }
  if (g_peer != nullptr)
    benchmark::RunSpecifiedBenchmarks();
  PostMessageW(g_peer, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(peer.hProcess, 5000) != WAIT_OBJECT_0)
    TerminateProcess(peer.hProcess, 1);
  CloseHandle(peer.hThread);
  CloseHandle(peer.hProcess);
  LeaveWindowSession();
  benchmark::Shutdown();
  return g_peer != nullptr ? 0 : 1;
}
