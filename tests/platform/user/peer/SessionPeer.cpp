// session_peer SESSION MODE [HOSTPID]: the other process of the window
// session tests. Its exit status names the first check that failed.
//   handover  finds the host's window by class, hands it a command line
//             by WM_COPYDATA and brings it to the front
//   post      posts 0x631 to the host window found by its exact title
//   serve     shows a window of class "KestrelonPeer" and answers the
//             host's messages until WM_CLOSE
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Thread.h"
#include "platform/user/User.h"
#include "platform/user/WindowSession.h"

namespace {

constexpr UINT kPeerHang = WM_USER + 5;
constexpr UINT kPeerAskBack = WM_USER + 7;
constexpr UINT kHostAnswer = WM_USER + 8;
constexpr UINT kPeerSawSetting = WM_APP + 1;
constexpr UINT kPeerSawFont = WM_APP + 2;

HWND Host() { return FindWindowW(u"KestrelonHost", nullptr); }

LRESULT PeerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SETTINGCHANGE:
    if (lParam != 0 && std::u16string(reinterpret_cast<LPCWSTR>(lParam)) == u"intl")
      PostMessageW(Host(), kPeerSawSetting, wParam, static_cast<LPARAM>(GetCurrentProcessId()));
    return 0;
  case WM_FONTCHANGE:
    PostMessageW(Host(), kPeerSawFont, 0, static_cast<LPARAM>(GetCurrentProcessId()));
    return 0;
  case kPeerHang:
    for (;;)
      Sleep(1000);
  case kPeerAskBack:
    return SendMessageW(Host(), kHostAnswer, wParam, 0) + 1;
  case WM_CLOSE:
    DestroyWindow(window);
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

int HandOver(DWORD hostProcess) {
  HWND host = Host();
  if (host == nullptr)
    return 10;
  std::vector<BYTE> big((1u << 20) + 1, 'x');
  COPYDATASTRUCT tooBig{10, static_cast<DWORD>(big.size()), big.data()};
  if (SendMessageW(host, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&tooBig)) != 0)
    return 11;
  COPYDATASTRUCT hollow{10, 5, nullptr};
  if (SendMessageW(host, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&hollow)) != 0)
    return 12;
  WINDOWPOS position{};
  if (SendMessageW(host, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position)) != 0 ||
      GetLastError() != ERROR_MESSAGE_NOT_CROSSING)
    return 13;
  const std::u16string line = u"wendrel.exe /open \"a b.txt\"";
  COPYDATASTRUCT copy{10, static_cast<DWORD>((line.size() + 1) * sizeof(char16_t)),
                      const_cast<char16_t*>(line.c_str())};
  if (PostMessageW(host, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)) || GetLastError() != ERROR_MESSAGE_SYNC_ONLY)
    return 14;
  if (SendMessageW(host, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)) != TRUE)
    return 15;
  if (!SetForegroundWindow(host))
    return 16;
  DWORD process = 0;
  if (GetWindowThreadProcessId(host, &process) == 0 || process != hostProcess)
    return 17;
  WCHAR text[64];
  if (GetClassNameW(host, text, 64) != 13 || std::u16string(text) != u"KestrelonHost")
    return 18;
  if (GetWindowTextW(host, text, 64) != 4 || std::u16string(text) != u"Host")
    return 19;
  return 0;
}

int PostByTitle() {
  HWND cards = FindWindowW(nullptr, u"Cards - Study");
  if (cards == nullptr)
    return 20;
  return PostMessageW(cards, 0x631, 7, 9) ? 0 : 21;
}

int Serve() {
  WNDCLASSW cls{};
  cls.lpfnWndProc = PeerProcedure;
  cls.lpszClassName = u"KestrelonPeer";
  if (!RegisterClassW(&cls))
    return 30;
  if (CreateWindowW(u"KestrelonPeer", u"Peer", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr) ==
      nullptr)
    return 31;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    DispatchMessageW(&msg);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !JoinWindowSession(argv[1]))
    return 2;
  const std::string mode = argv[2];
  const DWORD hostProcess = argc > 3 ? static_cast<DWORD>(std::stoul(argv[3])) : 0;
  int status = 3;
  if (mode == "handover")
    status = HandOver(hostProcess);
  else if (mode == "post")
    status = PostByTitle();
  else if (mode == "serve")
    status = Serve();
  LeaveWindowSession();
  return status;
}
