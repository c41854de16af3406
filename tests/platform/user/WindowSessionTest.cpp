#include "platform/user/WindowSession.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/PathNames.h"
#include "platform/SessionSocket.h"
#include "platform/Sync.h"
#include "platform/user/WindowFrame.h"
#include "tests/platform/user/UserFixture.h"

namespace {

constexpr UINT kPeerHang = WM_USER + 5;
constexpr UINT kPeerAskBack = WM_USER + 7;
constexpr UINT kHostAnswer = WM_USER + 8;
constexpr UINT kPeerSawSetting = WM_APP + 1;
constexpr UINT kPeerSawFont = WM_APP + 2;

struct SHostLog {
  std::vector<SLogged> messages;
  std::vector<std::pair<ULONG_PTR, std::vector<BYTE>>> copies;
};
SHostLog g_host;

LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_host.messages.push_back(SLogged{window, message, wParam, lParam, GetCurrentThreadId()});
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const BYTE* bytes = static_cast<const BYTE*>(copy->lpData);
    g_host.copies.emplace_back(copy->dwData, std::vector<BYTE>(bytes, bytes + copy->cbData));
    return TRUE;
  }
  if (message == kHostAnswer)
    return static_cast<LRESULT>(wParam + 100);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Each test in a session of its own, so that parallel runs never meet.
class WindowSessionTest : public UserTest {
protected:
  WindowSessionTest() {
    static int counter = 0;
    m_session = "kt" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    g_host = SHostLog{};
    WNDCLASSW cls{};
    cls.lpfnWndProc = HostProcedure;
    cls.lpszClassName = u"KestrelonHost";
    RegisterClassW(&cls);
  }
  void SetUp() override { ASSERT_TRUE(JoinWindowSession(m_session.c_str())); }
  ~WindowSessionTest() override {
    for (PROCESS_INFORMATION& peer : m_peers) {
      if (WaitForSingleObject(peer.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(peer.hProcess, 1);
      CloseHandle(peer.hThread);
      CloseHandle(peer.hProcess);
    }
    LeaveWindowSession();
    RunThreadEndHooks();
    UnregisterClassW(u"KestrelonHost", nullptr);
    g_host = SHostLog{};
  }

  HWND MakeHost(LPCWSTR title) {
    return CreateWindowW(u"KestrelonHost", title, WS_VISIBLE, 10, 20, 100, 80, nullptr, nullptr, nullptr, nullptr);
  }

  // Starts the peer program; its handles are closed at the end.
  HANDLE StartPeer(const std::string& mode) {
    std::string program = KESTRELON_SESSION_PEER;
    for (char& c : program)
      if (c == '/')
        c = '\\';
    std::u16string line = Utf8ToUtf16(program + " " + m_session + " " + mode + " " +
                                       std::to_string(GetCurrentProcessId()));
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    m_peers.push_back(info);
    return info.hProcess;
  }

  // Handles this thread's messages until `done` holds or ten real seconds
  // pass (a bound against hanging, not a measure).
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      Pump();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  DWORD PumpUntilEnded(HANDLE process) {
    EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }));
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return code;
  }

  HWND WaitForPeerWindow() {
    HWND peer = nullptr;
    PumpUntil([&] { return (peer = FindWindowW(u"KestrelonPeer", u"Peer")) != nullptr; });
    return peer;
  }

  bool HostGot(UINT message) const {
    for (const SLogged& entry : g_host.messages)
      if (entry.message == message)
        return true;
    return false;
  }

  std::string m_session;
  std::vector<PROCESS_INFORMATION> m_peers;
};

TEST_F(WindowSessionTest, ASecondProcessHandsItsCommandLineOverAndBringsTheFirstToTheFront) {
  HWND host = MakeHost(u"Host");
  HWND other = Make(u"Other", WS_VISIBLE, 0, 0, 50, 50);
  ASSERT_EQ(GetForegroundWindow(), other);
  Pump();
  g_host.messages.clear();
  EXPECT_EQ(PumpUntilEnded(StartPeer("handover")), 0u);
  // Only the good hand-over arrived: the one above 1 MB, the one whose
  // size its data does not hold and the posted one were refused.
  ASSERT_EQ(g_host.copies.size(), 1u);
  EXPECT_EQ(g_host.copies[0].first, 10u);
  const std::u16string line = u"wendrel.exe /open \"a b.txt\"";
  std::vector<BYTE> expected;
  for (char16_t unit : line) {
    expected.push_back(static_cast<BYTE>(unit));
    expected.push_back(static_cast<BYTE>(unit >> 8));
  }
  expected.push_back(0);
  expected.push_back(0);
  EXPECT_EQ(g_host.copies[0].second, expected);
  EXPECT_FALSE(HostGot(WM_WINDOWPOSCHANGED));
  EXPECT_EQ(GetForegroundWindow(), host);
}

TEST_F(WindowSessionTest, APostReachesTheWindowOfTheExactTitle) {
  MakeHost(u"Cards - Study Set");
  HWND cards = MakeHost(u"Cards - Study");
  HANDLE peer = StartPeer("post");
  EXPECT_EQ(PumpUntilEnded(peer), 0u);
  ASSERT_TRUE(PumpUntil([&] { return HostGot(0x631); }));
  for (const SLogged& entry : g_host.messages)
    if (entry.message == 0x631) {
      EXPECT_EQ(entry.window, cards);
      EXPECT_EQ(entry.wParam, 7u);
      EXPECT_EQ(entry.lParam, 9);
    }
}

TEST_F(WindowSessionTest, ABroadcastReachesTheWindowsOfTheOtherProcess) {
  MakeHost(u"Host");
  HANDLE process = StartPeer("serve");
  HWND peer = WaitForPeerWindow();
  ASSERT_NE(peer, nullptr);
  DWORD peerProcess = 0;
  EXPECT_NE(GetWindowThreadProcessId(peer, &peerProcess), 0u);
  EXPECT_NE(peerProcess, GetCurrentProcessId());

  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0x2A, reinterpret_cast<LPARAM>(u"intl"));
  EXPECT_TRUE(HostGot(WM_SETTINGCHANGE));  // this process's windows too
  ASSERT_TRUE(PumpUntil([&] { return HostGot(kPeerSawSetting); }));
  EXPECT_TRUE(PostMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return HostGot(kPeerSawFont); }));
  EXPECT_TRUE(SendNotifyMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0x2B, reinterpret_cast<LPARAM>(u"intl")));
  std::vector<WPARAM> seen;
  ASSERT_TRUE(PumpUntil([&] {
    seen.clear();
    for (const SLogged& entry : g_host.messages)
      if (entry.message == kPeerSawSetting) {
        seen.push_back(entry.wParam);
        EXPECT_EQ(static_cast<DWORD>(entry.lParam), peerProcess);
      }
    return seen.size() == 2;
  }));
  EXPECT_EQ(seen, (std::vector<WPARAM>{0x2A, 0x2B}));

  EXPECT_TRUE(PostMessageW(peer, WM_CLOSE, 0, 0));
  EXPECT_EQ(PumpUntilEnded(process), 0u);
}

TEST_F(WindowSessionTest, TwoProcessesSendingToEachOtherDoNotDeadlock) {
  MakeHost(u"Host");
  HANDLE process = StartPeer("serve");
  HWND peer = WaitForPeerWindow();
  ASSERT_NE(peer, nullptr);
  // The peer sends back to us while we wait for its answer.
  EXPECT_EQ(SendMessageW(peer, kPeerAskBack, 41, 0), 142);
  WCHAR text[16];
  EXPECT_EQ(SendMessageW(peer, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_EQ(std::u16string(text), u"Peer");
  EXPECT_TRUE(SetWindowTextW(peer, u"Renamed"));
  EXPECT_EQ(GetWindowTextW(peer, text, 16), 7);
  EXPECT_EQ(std::u16string(text), u"Renamed");
  EXPECT_TRUE(PostMessageW(peer, WM_CLOSE, 0, 0)) << "error " << GetLastError();
  EXPECT_EQ(PumpUntilEnded(process), 0u);
}

TEST_F(WindowSessionTest, AHungPeerTimesOutAndAKilledOneEndsTheSendWithZero) {
  HANDLE process = StartPeer("serve");
  HWND peer = WaitForPeerWindow();
  ASSERT_NE(peer, nullptr);
  DWORD_PTR result = 5;
  EXPECT_FALSE(SendMessageTimeoutW(peer, kPeerHang, 0, 0, SMTO_NORMAL, 200, &result));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_EQ(result, 0u);

  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    TerminateProcess(process, 9);
  });
  EXPECT_EQ(SendMessageW(peer, kPeerHang, 0, 0), 0);
  killer.join();
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  // Its windows left the session, and its socket with them.
  EXPECT_EQ(FindWindowW(u"KestrelonPeer", nullptr), nullptr);
  EXPECT_FALSE(IsWindow(peer));
  std::string folder;
  ASSERT_EQ(OpenSessionFolder(m_session, folder), ERROR_SUCCESS);
  std::vector<std::string> sockets;
  ListSessionFolder(folder, ".sock", sockets);
  EXPECT_EQ(sockets.size(), 1u);  // ours
}

TEST_F(WindowSessionTest, AMalformedFrameEndsItsConnectionAndTheNextOneIsServed) {
  HWND host = MakeHost(u"Host");
  std::string folder;
  ASSERT_EQ(OpenSessionFolder(m_session, folder), ERROR_SUCCESS);
  const std::string own = std::to_string(GetCurrentProcessId()) + "." +
                          std::to_string((reinterpret_cast<uintptr_t>(host) >> 28) & 15) + ".sock";
  SWindowFrame list;
  list.kind = kFrameList;
  std::vector<BYTE> good;
  EncodeWindowFrame(list, good);
  std::vector<BYTE> entriesInARequest;
  list.windows.push_back(SFrameWindow{});
  EncodeWindowFrame(list, entriesInARequest);
  std::vector<BYTE> badMagic = good;
  badMagic[0] ^= 0xFF;
  for (const std::vector<BYTE>& bad : {badMagic, entriesInARequest}) {
    CSessionSocket socket = ConnectSessionSocket(folder, own);
    ASSERT_TRUE(socket.IsOpen());
    ASSERT_TRUE(socket.WriteAll(bad.data(), bad.size(), 1000));
    BYTE byte = 0;
    EXPECT_EQ(socket.ReadAll(&byte, 1, 5000), kSocketClosed);
  }
  CSessionSocket socket = ConnectSessionSocket(folder, own);
  ASSERT_TRUE(socket.WriteAll(good.data(), good.size(), 1000));
  BYTE header[kFrameHeaderSize];
  ASSERT_EQ(socket.ReadAll(header, sizeof header, 5000), kSocketDone);
  WORD kind = 0;
  DWORD length = 0;
  ASSERT_TRUE(ParseWindowFrameHeader(header, kind, length));
  std::vector<BYTE> body(length);
  ASSERT_EQ(socket.ReadAll(body.data(), body.size(), 5000), kSocketDone);
  SWindowFrame answer;
  ASSERT_TRUE(ParseWindowFrameBody(kind, body.data(), body.size(), answer));
  ASSERT_EQ(answer.windows.size(), 1u);
  EXPECT_EQ(answer.windows[0].window, reinterpret_cast<uintptr_t>(host));
  EXPECT_EQ(answer.windows[0].title, u"Host");
  EXPECT_EQ(answer.windows[0].processId, GetCurrentProcessId());
}

TEST_F(WindowSessionTest, ASessionFolderOthersCouldReachIsRefused) {
  std::string folder;
  const std::string name = m_session + "-open";
  ASSERT_EQ(OpenSessionFolder(name, folder), ERROR_SUCCESS);
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(OpenSessionFolder(name, folder), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(JoinWindowSession(name.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  RemoveSessionFolderIfEmpty(folder);
}

}  // namespace
