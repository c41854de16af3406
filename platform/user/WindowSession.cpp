#include "platform/user/WindowSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Error.h"
#include "platform/PathNames.h"
#include "platform/SessionSocket.h"
#include "platform/Thread.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"
#include "platform/user/WindowFrame.h"
#include "platform/user/WindowTree.h"

namespace {

constexpr int kCopyShift = 28;
constexpr uintptr_t kCounterMask = (uintptr_t{1} << kCopyShift) - 1;
constexpr unsigned kCopies = 16;
constexpr size_t kMaxCopyData = 1u << 20;
constexpr size_t kMaxTextUnits = 32768;
// WM_SETTINGCHANGE lParam values below this are numbers, not section names.
constexpr uint64_t kMaxSectionNumber = 0x10000;
constexpr DWORD kAnswerWrite = 2000;
constexpr DWORD kServeSlice = 1;     // how often a waiting sender serves its own sends
constexpr DWORD kListenSlice = 100;  // how often the listening threads look for the end
constexpr size_t kMaxServed = 64;    // connections served at once

// How a message's parameters cross.
enum class EMarshal { Refused, Plain, CopyData, TextIn, TextOut, SectionName };

struct SMarshalRule {
  UINT message;
  EMarshal how;
};

// The system's messages below WM_USER that may cross; the rest carry
// pointers or mean nothing in another process. WM_USER and above
// (private and registered messages) cross as plain values.
constexpr SMarshalRule kMarshalRules[] = {
    {0x0000, EMarshal::Plain},       // WM_NULL
    {0x0003, EMarshal::Plain},       // WM_MOVE
    {0x0005, EMarshal::Plain},       // WM_SIZE
    {0x0006, EMarshal::Plain},       // WM_ACTIVATE
    {0x0007, EMarshal::Plain},       // WM_SETFOCUS
    {0x0008, EMarshal::Plain},       // WM_KILLFOCUS
    {0x000A, EMarshal::Plain},       // WM_ENABLE
    {0x000C, EMarshal::TextIn},      // WM_SETTEXT
    {0x000D, EMarshal::TextOut},     // WM_GETTEXT
    {0x000E, EMarshal::Plain},       // WM_GETTEXTLENGTH
    {0x0010, EMarshal::Plain},       // WM_CLOSE
    {0x0011, EMarshal::Plain},       // WM_QUERYENDSESSION
    {0x0012, EMarshal::Plain},       // WM_QUIT
    {0x0015, EMarshal::Plain},       // WM_SYSCOLORCHANGE
    {0x0016, EMarshal::Plain},       // WM_ENDSESSION
    {0x0018, EMarshal::Plain},       // WM_SHOWWINDOW
    {0x001A, EMarshal::SectionName}, // WM_SETTINGCHANGE
    {0x001D, EMarshal::Plain},       // WM_FONTCHANGE
    {0x001E, EMarshal::Plain},       // WM_TIMECHANGE
    {0x001F, EMarshal::Plain},       // WM_CANCELMODE
    {0x004A, EMarshal::CopyData},    // WM_COPYDATA
    {0x007E, EMarshal::Plain},       // WM_DISPLAYCHANGE
    {0x0100, EMarshal::Plain},       // WM_KEYDOWN
    {0x0101, EMarshal::Plain},       // WM_KEYUP
    {0x0102, EMarshal::Plain},       // WM_CHAR
    {0x0103, EMarshal::Plain},       // WM_DEADCHAR
    {0x0104, EMarshal::Plain},       // WM_SYSKEYDOWN
    {0x0105, EMarshal::Plain},       // WM_SYSKEYUP
    {0x0106, EMarshal::Plain},       // WM_SYSCHAR
    {0x0107, EMarshal::Plain},       // WM_SYSDEADCHAR
    {0x010E, EMarshal::Plain},       // the device's broadcast of a changed setting
    {0x0111, EMarshal::Plain},       // WM_COMMAND
    {0x0112, EMarshal::Plain},       // WM_SYSCOMMAND
    {0x0200, EMarshal::Plain},       // WM_MOUSEMOVE
    {0x0201, EMarshal::Plain},       // WM_LBUTTONDOWN
    {0x0202, EMarshal::Plain},       // WM_LBUTTONUP
    {0x0203, EMarshal::Plain},       // WM_LBUTTONDBLCLK
    {0x0312, EMarshal::Plain},       // WM_HOTKEY
};

EMarshal MarshalOf(UINT message) {
  if (message > 0xFFFF)
    return EMarshal::Refused;
  if (message >= WM_USER)
    return EMarshal::Plain;
  for (const SMarshalRule& rule : kMarshalRules)
    if (rule.message == message)
      return rule.how;
  return EMarshal::Refused;
}

// A thread that serves one connection of another process.
struct SServed {
  CSessionSocket socket;
  std::thread thread;
  std::atomic<bool> done{false};
};

struct SSession {
  std::mutex lock;  // guards everything below but the pool
  bool joined = false;
  std::string name;
  std::string folder;
  std::string socketName;
  CSessionListener listener;
  std::thread acceptor;
  std::vector<std::unique_ptr<SServed>> served;
  std::atomic<bool> stopping{false};
  std::mutex poolLock;
  std::map<std::string, std::vector<CSessionSocket>> idle;  // connections to peers by socket name
};

SSession& Session() {
  static SSession* session = new SSession;
  return *session;
}

std::atomic<unsigned> g_copy{0};

std::string SocketNameOf(DWORD processId, unsigned copy) {
  return std::to_string(processId) + "." + std::to_string(copy) + ".sock";
}

DWORD ProcessOfSocket(const std::string& name) {
  DWORD value = 0;
  for (char c : name) {
    if (c < '0' || c > '9')
      break;
    value = value * 10 + static_cast<DWORD>(c - '0');
    if (value > 0x7FFFFFFF)
      return 0;
  }
  return value;
}

void JoinOnFirstUse();

bool SessionPlace(std::string& folder, std::string& own) {
  JoinOnFirstUse();
  SSession& session = Session();
  std::lock_guard<std::mutex> guard(session.lock);
  if (!session.joined)
    return false;
  folder = session.folder;
  own = session.socketName;
  return true;
}

void RemoveIfGone(const std::string& folder, const std::string& name) {
  if (!ProcessIsAlive(ProcessOfSocket(name)))
    RemoveSessionEntry(folder, name);
}

// Reads one frame within `milliseconds`; false for a hang-up, a time-out
// or a frame that fails its checks.
bool ReadFrame(CSessionSocket& socket, SWindowFrame& frame, DWORD milliseconds) {
  BYTE header[kFrameHeaderSize];
  if (socket.ReadAll(header, sizeof header, milliseconds) != kSocketDone)
    return false;
  WORD kind = 0;
  DWORD length = 0;
  if (!ParseWindowFrameHeader(header, kind, length))
    return false;
  std::vector<BYTE> body(length);
  if (socket.ReadAll(body.data(), body.size(), milliseconds) != kSocketDone)
    return false;
  return ParseWindowFrameBody(kind, body.data(), body.size(), frame);
}

bool WriteFrame(CSessionSocket& socket, const SWindowFrame& frame) {
  std::vector<BYTE> bytes;
  EncodeWindowFrame(frame, bytes);
  return socket.WriteAll(bytes.data(), bytes.size(), kAnswerWrite);
}

CSessionSocket TakeConnection(const std::string& folder, const std::string& peer) {
  SSession& session = Session();
  {
    std::lock_guard<std::mutex> guard(session.poolLock);
    auto found = session.idle.find(peer);
    if (found != session.idle.end() && !found->second.empty()) {
      CSessionSocket socket = std::move(found->second.back());
      found->second.pop_back();
      // One the peer closed while it lay idle reads as ready.
      if (socket.WaitReadable(0) == kSocketTimeout)
        return socket;
    }
  }
  CSessionSocket socket = ConnectSessionSocket(folder, peer);
  if (!socket.IsOpen())
    RemoveIfGone(folder, peer);
  return socket;
}

void GiveBackConnection(const std::string& peer, CSessionSocket socket) {
  SSession& session = Session();
  std::lock_guard<std::mutex> guard(session.poolLock);
  std::vector<CSessionSocket>& list = session.idle[peer];
  if (list.size() < 8)
    list.push_back(std::move(socket));
}

// One request to a peer and its answer. While it waits, the thread
// serves the messages sent to it (from its own process and, through the
// threads that serve connections, from others). Without `answer` nothing
// is awaited.
bool Exchange(const std::string& peer, const SWindowFrame& request, SWindowFrame* answer, DWORD timeout) {
  std::string folder, own;
  if (!SessionPlace(folder, own)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  CSessionSocket socket = TakeConnection(folder, peer);
  if (!socket.IsOpen() || !WriteFrame(socket, request)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (answer == nullptr) {
    GiveBackConnection(peer, std::move(socket));
    return true;
  }
  const uint64_t start = RealMilliseconds();
  for (;;) {
    const uint64_t spent = RealMilliseconds() - start;
    if (spent >= timeout) {
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
    const int ready = socket.WaitReadable(std::min<DWORD>(kServeSlice, static_cast<DWORD>(timeout - spent)));
    if (ready == kSocketDone) {
      if (!ReadFrame(socket, *answer, kAnswerWrite) || answer->kind != kFrameAnswer ||
          answer->window != request.window) {
        RemoveIfGone(folder, peer);
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
      }
      GiveBackConnection(peer, std::move(socket));
      return true;
    }
    if (ready == kSocketClosed) {
      RemoveIfGone(folder, peer);
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    ServeThisThreadSends();
  }
}

std::string PeerOf(HWND window) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(window);
  return SocketNameOf(static_cast<DWORD>(value >> 32), static_cast<unsigned>((value >> kCopyShift) & (kCopies - 1)));
}

void Peers(std::vector<std::string>& peers) {
  std::string folder, own;
  peers.clear();
  if (!SessionPlace(folder, own))
    return;
  ListSessionFolder(folder, ".sock", peers);
  peers.erase(std::remove(peers.begin(), peers.end(), own), peers.end());
}

std::u16string Folded(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& unit : out)
    unit = FoldCase(unit);
  return out;
}

// ---- The serving side ----

SFrameWindow EntryOf(const CWindow* window) {
  SFrameWindow entry;
  entry.window = reinterpret_cast<uintptr_t>(window->handle);
  entry.processId = GetCurrentProcessId();
  entry.threadId = window->threadId;
  entry.rect = window->rect;
  entry.className = window->windowClass->name;
  entry.title = window->title;
  return entry;
}

// A message from the frame delivered here, its data rebuilt; the answer's
// result and data are filled.
void Deliver(const SWindowFrame& request, HWND window, SWindowFrame& answer, bool post) {
  const UINT message = request.message;
  const WPARAM wParam = static_cast<WPARAM>(request.wParam);
  LPARAM lParam = static_cast<LPARAM>(request.lParam);
  const EMarshal how = MarshalOf(message);
  if (how == EMarshal::Refused) {
    answer.status = ERROR_MESSAGE_NOT_CROSSING;
    return;
  }
  if (post) {
    if (how != EMarshal::Plain) {
      answer.status = ERROR_MESSAGE_SYNC_ONLY;
      return;
    }
    answer.result = PostMessageW(window, message, wParam, lParam);
    if (!answer.result)
      answer.status = GetLastError();
    return;
  }
  std::u16string text;
  std::vector<WCHAR> buffer;
  COPYDATASTRUCT copy{};
  switch (how) {
  case EMarshal::CopyData:
    // The declared size must be what the data holds.
    if (request.data.size() > kMaxCopyData || request.lParam != request.data.size()) {
      answer.status = ERROR_INVALID_PARAMETER;
      return;
    }
    copy.dwData = static_cast<ULONG_PTR>(request.extra);
    copy.cbData = static_cast<DWORD>(request.data.size());
    copy.lpData = request.data.empty() ? nullptr : const_cast<BYTE*>(request.data.data());
    lParam = reinterpret_cast<LPARAM>(&copy);
    break;
  case EMarshal::TextIn:
  case EMarshal::SectionName:
    if ((request.flags & kFrameHasText) != 0) {
      if (!FrameDataToText(request.data, text) || text.size() > kMaxTextUnits) {
        answer.status = ERROR_INVALID_PARAMETER;
        return;
      }
      lParam = reinterpret_cast<LPARAM>(text.c_str());
    } else if (how == EMarshal::TextIn || request.lParam >= kMaxSectionNumber) {
      answer.status = ERROR_INVALID_PARAMETER;
      return;
    }
    break;
  case EMarshal::TextOut:
    buffer.assign(std::min<size_t>(request.wParam, kMaxTextUnits) + 1, 0);
    lParam = reinterpret_cast<LPARAM>(buffer.data());
    break;
  default:
    break;
  }
  const WPARAM sentWParam = how == EMarshal::TextOut ? buffer.size() - 1 : wParam;
  if (how == EMarshal::TextOut && sentWParam == 0) {
    answer.result = 0;
    return;
  }
  answer.result = SendMessageW(window, message, sentWParam, lParam);
  if (how == EMarshal::TextOut) {
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max<int64_t>(answer.result, 0)), buffer.size() - 1);
    TextToFrameData(std::u16string(buffer.data(), count), answer.data);
    answer.result = static_cast<int64_t>(count);
  }
}

bool IsLocalTopLevel(HWND window) {
  UserGuard guard(UserLock());
  CWindow* found = WindowOf(window);
  return found != nullptr && found->parent == nullptr;
}

void Answer(const SWindowFrame& request, SWindowFrame& answer) {
  const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(request.window));
  switch (request.kind) {
  case kFrameList: {
    UserGuard guard(UserLock());
    for (CWindow* top : TopLevelWindows())
      if (request.window == 0 || top->handle == window)
        answer.windows.push_back(EntryOf(top));
    if (request.window != 0 && answer.windows.empty())
      answer.status = ERROR_INVALID_HANDLE;
    return;
  }
  case kFrameSend:
  case kFramePost:
  case kFrameNotify:
    if (!IsWindowOfThisProcess(window)) {
      answer.status = ERROR_INVALID_HANDLE;
      return;
    }
    Deliver(request, window, answer, request.kind == kFramePost);
    return;
  case kFrameBroadcast: {
    std::vector<HWND> tops;
    {
      UserGuard guard(UserLock());
      for (CWindow* top : TopLevelWindows())
        tops.push_back(top->handle);
    }
    const bool post = (request.flags & kFrameByPost) != 0;
    for (HWND top : tops) {
      SWindowFrame each;
      Deliver(request, top, each, post);
      answer.status = each.status;
    }
    return;
  }
  case kFrameForeground:
    if (!IsLocalTopLevel(window)) {
      answer.status = ERROR_INVALID_HANDLE;
      return;
    }
    answer.result = SetForegroundWindow(window);
    return;
  case kFrameShot: {
    UserGuard guard(UserLock());
    CWindow* found = WindowOf(window);
    if (found == nullptr) {
      answer.status = ERROR_INVALID_HANDLE;
      return;
    }
    const CSurface& surface = TopLevelOf(found)->surface;
    answer.wParam = static_cast<uint64_t>(surface.Width());
    answer.lParam = static_cast<uint64_t>(surface.Height());
    const size_t pixels = static_cast<size_t>(surface.Width()) * static_cast<size_t>(surface.Height());
    if (pixels * 4 > kFrameMaxData) {
      answer.status = ERROR_NOT_ENOUGH_MEMORY;
      return;
    }
    answer.data.reserve(pixels * 4);
    for (int y = 0; y < surface.Height(); ++y) {
      const uint32_t* row = surface.Row(y);
      for (int x = 0; x < surface.Width(); ++x)
        for (int shift = 0; shift < 32; shift += 8)
          answer.data.push_back(static_cast<BYTE>(row[x] >> shift));
    }
    return;
  }
  default:
    answer.status = ERROR_INVALID_PARAMETER;
    return;
  }
}

void Serve(SServed* served) {
  SSession& session = Session();
  while (!session.stopping) {
    const int ready = served->socket.WaitReadable(kListenSlice);
    if (ready == kSocketTimeout)
      continue;
    SWindowFrame request;
    // A frame that fails its checks ends the connection: what follows it
    // cannot be trusted to start a frame.
    if (ready != kSocketDone || !ReadFrame(served->socket, request, kAnswerWrite) || request.kind == kFrameAnswer)
      break;
    SWindowFrame answer;
    answer.kind = kFrameAnswer;
    answer.window = request.window;
    Answer(request, answer);
    const bool awaited =
        request.kind != kFrameNotify && !(request.kind == kFrameBroadcast && (request.flags & kFrameByNotify) != 0);
    if (awaited && !WriteFrame(served->socket, answer))
      break;
  }
  served->done = true;
}

void Accepting() {
  SSession& session = Session();
  while (!session.stopping) {
    CSessionSocket socket = session.listener.Accept(kListenSlice);
    std::lock_guard<std::mutex> guard(session.lock);
    auto& served = session.served;
    for (auto at = served.begin(); at != served.end();) {
      if ((*at)->done) {
        (*at)->thread.join();
        at = served.erase(at);
      } else {
        ++at;
      }
    }
    if (!socket.IsOpen() || session.stopping || !socket.PeerIsSameUser() || served.size() >= kMaxServed)
      continue;
    auto made = std::make_unique<SServed>();
    made->socket = std::move(socket);
    SServed* raw = made.get();
    made->thread = std::thread(Serve, raw);
    served.push_back(std::move(made));
  }
}

// The socket's name goes with the process; a killed one leaves it for
// the others to clear.
void RemoveSocketAtExit() {
  SSession& session = Session();
  std::lock_guard<std::mutex> guard(session.lock);
  if (session.joined)
    session.listener.Close();
}

std::string DefaultSessionName() {
  const std::string named = EnvironmentText("KESTRELON_SESSION");
  if (!named.empty() && named != "none")
    return named;
  std::string display = EnvironmentText("DISPLAY");
  if (display.empty())
    display = "headless";
  return display + "-" + SessionUserName();
}

}  // namespace

BOOL JoinWindowSession(const char* name) {
  const std::string wanted = name != nullptr ? std::string(name) : DefaultSessionName();
  SSession& session = Session();
  {
    std::lock_guard<std::mutex> guard(session.lock);
    if (session.joined && session.name == wanted)
      return TRUE;
  }
  std::string folder;
  const DWORD status = OpenSessionFolder(wanted, folder);
  if (status != ERROR_SUCCESS) {
    SetLastError(status);
    return FALSE;
  }
  LeaveWindowSession();
  std::lock_guard<std::mutex> guard(session.lock);
  unsigned copy = 0;
  for (; copy < kCopies; ++copy)
    if (session.listener.Open(folder, SocketNameOf(GetCurrentProcessId(), copy)))
      break;
  if (copy == kCopies) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The sockets that processes killed before us left behind.
  std::vector<std::string> left;
  ListSessionFolder(folder, ".sock", left);
  for (const std::string& name : left)
    RemoveIfGone(folder, name);
  g_copy = copy;
  session.name = wanted;
  session.folder = folder;
  session.socketName = SocketNameOf(GetCurrentProcessId(), copy);
  session.stopping = false;
  session.joined = true;
  session.acceptor = std::thread(Accepting);
  static bool atExit = false;
  if (!atExit) {
    atExit = true;
    std::atexit(RemoveSocketAtExit);
  }
  return TRUE;
}

void LeaveWindowSession() {
  SSession& session = Session();
  std::thread acceptor;
  {
    std::lock_guard<std::mutex> guard(session.lock);
    if (!session.joined)
      return;
    session.stopping = true;
    session.listener.Shutdown();
    acceptor = std::move(session.acceptor);
  }
  acceptor.join();
  std::vector<std::unique_ptr<SServed>> served;
  {
    std::lock_guard<std::mutex> guard(session.lock);
    served.swap(session.served);
    // Their threads wake and end; one that is answering a request (a post
    // whose message this process has already handled on its way out)
    // still writes its answer.
    for (auto& each : served)
      each->socket.StopReading();
  }
  // A served message may wait for this thread: serve it meanwhile.
  for (auto& each : served) {
    while (!each->done) {
      ServeThisThreadSends();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    each->thread.join();
  }
  {
    std::lock_guard<std::mutex> guard(session.poolLock);
    session.idle.clear();
  }
  std::lock_guard<std::mutex> guard(session.lock);
  session.listener.Close();
  RemoveSessionFolderIfEmpty(session.folder);
  session.joined = false;
  session.name.clear();
  session.folder.clear();
  session.socketName.clear();
  session.stopping = false;
}

BOOL InWindowSession() {
  JoinOnFirstUse();
  SSession& session = Session();
  std::lock_guard<std::mutex> guard(session.lock);
  return session.joined ? TRUE : FALSE;
}

std::string WindowSessionName() {
  SSession& session = Session();
  std::lock_guard<std::mutex> guard(session.lock);
  return session.joined ? session.name : std::string();
}

namespace {

// A copy of the layer that makes no window (a shared library looking for
// its host's) joins at its first look into the session.
void JoinOnFirstUse() { JoinSessionFromEnvironment(); }

}  // namespace

void JoinSessionFromEnvironment() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string named = EnvironmentText("KESTRELON_SESSION");
    if (!named.empty() && named != "none")
      JoinWindowSession(named.c_str());
  });
}

uintptr_t WindowHandleTag() {
  return (static_cast<uintptr_t>(GetCurrentProcessId()) << 32) | (static_cast<uintptr_t>(g_copy.load()) << kCopyShift);
}

bool IsSessionHandle(HWND window) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(window);
  if ((value >> 32) == 0 || (value >> 32) > 0x7FFFFFFF || (value & kCounterMask) < 0x10010)
    return false;
  return (value & ~kCounterMask) != WindowHandleTag() && InWindowSession();
}

void ListSessionWindows(std::vector<SSessionWindow>& windows) {
  windows.clear();
  auto add = [&](const SFrameWindow& entry) {
    windows.push_back(SSessionWindow{reinterpret_cast<HWND>(static_cast<uintptr_t>(entry.window)), entry.processId,
                                     entry.threadId, entry.rect, entry.className, entry.title});
  };
  {
    UserGuard guard(UserLock());
    for (CWindow* top : TopLevelWindows())
      add(EntryOf(top));
  }
  std::vector<std::string> peers;
  Peers(peers);
  for (const std::string& peer : peers) {
    SWindowFrame request, answer;
    request.kind = kFrameList;
    if (Exchange(peer, request, &answer, kSessionSendTimeout))
      for (const SFrameWindow& entry : answer.windows)
        add(entry);
  }
}

bool SessionWindowInfo(HWND window, SSessionWindow& info) {
  if (!IsSessionHandle(window))
    return false;
  SWindowFrame request, answer;
  request.kind = kFrameList;
  request.window = reinterpret_cast<uintptr_t>(window);
  if (!Exchange(PeerOf(window), request, &answer, kSessionSendTimeout) || answer.status != 0 ||
      answer.windows.size() != 1 || answer.windows[0].window != request.window)
    return false;
  const SFrameWindow& entry = answer.windows[0];
  info = SSessionWindow{window, entry.processId, entry.threadId, entry.rect, entry.className, entry.title};
  return true;
}

HWND FindSessionWindow(LPCWSTR className, LPCWSTR windowName) {
  if (className != nullptr && IsIntAtom(className))
    return nullptr;  // an atom names a class of this process only
  const std::u16string wantedClass = className != nullptr ? Folded(className) : std::u16string();
  std::vector<std::string> peers;
  Peers(peers);
  for (const std::string& peer : peers) {
    SWindowFrame request, answer;
    request.kind = kFrameList;
    if (!Exchange(peer, request, &answer, kSessionSendTimeout))
      continue;
    for (const SFrameWindow& entry : answer.windows) {
      if (className != nullptr && Folded(entry.className) != wantedClass)
        continue;
      if (windowName != nullptr && entry.title != windowName)
        continue;
      return reinterpret_cast<HWND>(static_cast<uintptr_t>(entry.window));
    }
  }
  return nullptr;
}

namespace {

// Fills the request's parameters and data from the caller's message;
// false (last error set) for one that cannot cross.
bool MarshalRequest(UINT message, WPARAM wParam, LPARAM lParam, bool post, SWindowFrame& request) {
  request.message = message;
  request.wParam = wParam;
  request.lParam = static_cast<uint64_t>(lParam);
  const EMarshal how = MarshalOf(message);
  if (how == EMarshal::Refused) {
    SetLastError(ERROR_MESSAGE_NOT_CROSSING);
    return false;
  }
  if (post && how != EMarshal::Plain) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return false;
  }
  switch (how) {
  case EMarshal::CopyData: {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (copy == nullptr || copy->cbData > kMaxCopyData || (copy->cbData != 0 && copy->lpData == nullptr)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    const BYTE* bytes = static_cast<const BYTE*>(copy->lpData);
    request.data.assign(bytes, bytes + copy->cbData);
    request.extra = copy->dwData;
    request.lParam = copy->cbData;
    return true;
  }
  case EMarshal::TextIn:
  case EMarshal::SectionName: {
    const auto* text = reinterpret_cast<const WCHAR*>(lParam);
    // A settings change may name no section but carry a small number (as
    // the browser's code-page change does, lParam 1): it crosses as that.
    if (how == EMarshal::SectionName && static_cast<uint64_t>(lParam) < kMaxSectionNumber)
      return true;
    if (text == nullptr) {
      if (how == EMarshal::TextIn) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      return true;
    }
    size_t count = 0;
    while (text[count] != 0 && count <= kMaxTextUnits)
      ++count;
    if (count > kMaxTextUnits) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    TextToFrameData(std::u16string(text, count), request.data);
    request.flags |= kFrameHasText;
    request.lParam = 0;
    return true;
  }
  case EMarshal::TextOut:
    request.wParam = std::min<uint64_t>(wParam, kMaxTextUnits);
    request.lParam = 0;
    return true;
  default:
    return true;
  }
}

}  // namespace

LRESULT SendToSessionWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, bool wait,
                            bool* answered) {
  if (answered != nullptr)
    *answered = false;
  SWindowFrame request, answer;
  request.kind = wait ? kFrameSend : kFrameNotify;
  request.window = reinterpret_cast<uintptr_t>(window);
  request.timeout = timeout;
  if (!MarshalRequest(message, wParam, lParam, false, request))
    return 0;
  if (!wait) {
    if (MarshalOf(message) == EMarshal::TextOut) {
      SetLastError(ERROR_MESSAGE_SYNC_ONLY);
      return 0;
    }
    const bool sent = Exchange(PeerOf(window), request, nullptr, timeout);
    if (answered != nullptr)
      *answered = sent;
    return sent ? TRUE : FALSE;
  }
  if (!Exchange(PeerOf(window), request, &answer, timeout))
    return 0;
  if (answer.status != 0) {
    SetLastError(answer.status);
    return 0;
  }
  if (MarshalOf(message) == EMarshal::TextOut) {
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    std::u16string text;
    if (buffer == nullptr || wParam == 0 || !FrameDataToText(answer.data, text))
      return 0;
    const size_t count = std::min<size_t>(text.size(), wParam - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    if (answered != nullptr)
      *answered = true;
    return static_cast<LRESULT>(count);
  }
  if (answered != nullptr)
    *answered = true;
  return static_cast<LRESULT>(answer.result);
}

BOOL PostToSessionWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SWindowFrame request, answer;
  request.kind = kFramePost;
  request.window = reinterpret_cast<uintptr_t>(window);
  if (!MarshalRequest(message, wParam, lParam, true, request))
    return FALSE;
  if (!Exchange(PeerOf(window), request, &answer, kSessionSendTimeout))
    return FALSE;
  if (answer.status != 0) {
    SetLastError(answer.status);
    return FALSE;
  }
  return answer.result != 0 ? TRUE : FALSE;
}

void BroadcastToSession(UINT message, WPARAM wParam, LPARAM lParam, DWORD how, DWORD timeout) {
  SWindowFrame request;
  request.kind = kFrameBroadcast;
  request.timeout = timeout;
  if (!MarshalRequest(message, wParam, lParam, (how & kFrameByPost) != 0, request))
    return;
  request.flags |= how & (kFrameByPost | kFrameByNotify);
  std::vector<std::string> peers;
  Peers(peers);
  for (const std::string& peer : peers) {
    SWindowFrame answer;
    // A send without waiting still waits for the peer to take the frame
    // apart; a posted one waits for the posts.
    Exchange(peer, request, (how & kFrameByNotify) != 0 ? nullptr : &answer, timeout);
  }
}

BOOL SetSessionForeground(HWND window) {
  SWindowFrame request, answer;
  request.kind = kFrameForeground;
  request.window = reinterpret_cast<uintptr_t>(window);
  if (!Exchange(PeerOf(window), request, &answer, kSessionSendTimeout))
    return FALSE;
  if (answer.status != 0) {
    SetLastError(answer.status);
    return FALSE;
  }
  return answer.result != 0 ? TRUE : FALSE;
}

BOOL CaptureWindowSurface(HWND window, CSurface& surface) {
  {
    UserGuard guard(UserLock());
    if (CWindow* found = WindowOf(window)) {
      surface = TopLevelOf(found)->surface;
      return TRUE;
    }
  }
  if (!IsSessionHandle(window)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SWindowFrame request, answer;
  request.kind = kFrameShot;
  request.window = reinterpret_cast<uintptr_t>(window);
  if (!Exchange(PeerOf(window), request, &answer, kSessionSendTimeout))
    return FALSE;
  const uint64_t width = answer.wParam;
  const uint64_t height = answer.lParam;
  if (answer.status != 0 || width > 8192 || height > 8192 || answer.data.size() != width * height * 4) {
    SetLastError(answer.status != 0 ? answer.status : ERROR_INVALID_DATA);
    return FALSE;
  }
  surface.Resize(static_cast<int>(width), static_cast<int>(height));
  size_t at = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x, at += 4)
      row[x] = static_cast<uint32_t>(answer.data[at]) | (static_cast<uint32_t>(answer.data[at + 1]) << 8) |
               (static_cast<uint32_t>(answer.data[at + 2]) << 16) | (static_cast<uint32_t>(answer.data[at + 3]) << 24);
  }
  return TRUE;
}
