// devicestart: the device's start. It runs the programs of the start-up
// list (HKEY_LOCAL_MACHINE "init") in launch-number order, each with its
// launch number as the command line, once the entries it depends on have
// reported themselves started (SignalStarted; the shell counts as started
// at once; an entry that does not report within 30 seconds is given up
// on). A restart request (KernelIoControl with IOCTL_HAL_REBOOT) ends the
// programs it started and starts the device again.
//
//   devicestart [--root DEVICE] [--seed-only]
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/DeviceRoot.h"
#include "platform/DeviceStart.h"
#include "platform/Handle.h"
#include "platform/PathNames.h"
#include "platform/Sync.h"
#include "tools/devicestart/StartupList.h"

namespace {

constexpr DWORD kStartWait = 30000;
constexpr DWORD kPoll = 250;

std::string Utf8(const std::u16string& text) {
  std::string out;
  Utf16ToUtf8(text.data(), text.size(), out);
  return out;
}

class CDeviceStart {
public:
  explicit CDeviceStart(CDeviceStartListener& listener) : m_listener(listener) {}

  // Runs the start-up list; false when a restart was asked on the way.
  bool Boot() {
    m_started.clear();
    for (const SStartupEntry& entry : ReadStartupList()) {
      if (IsShellEntry(entry)) {
        m_started.insert(entry.number);
        Print("launch %lu shell32.exe: the shell, started", entry.number);
        continue;
      }
      const DWORD since = GetTickCount();
      while (!DependsMet(entry, m_started) && GetTickCount() - since < kStartWait) {
        if (!Serve(kPoll))
          return false;
      }
      if (!DependsMet(entry, m_started))
        Print("launch %lu: what it depends on did not start; starting it anyway", entry.number);
      std::u16string line = Utf8ToUtf16(std::to_string(entry.number));
      PROCESS_INFORMATION process{};
      if (CreateProcessW(entry.program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                         &process)) {
        CloseHandle(process.hThread);
        m_programs.push_back(process.hProcess);
        Print("launch %lu %s", entry.number, Utf8(entry.program).c_str());
      } else {
        Print("launch %lu %s: does not start", entry.number, Utf8(entry.program).c_str());
      }
    }
    Print("started");
    return true;
  }

  // Serves requests for up to `milliseconds`; false on a restart request.
  bool Serve(DWORD milliseconds) {
    EDeviceStartRequest request{};
    DWORD number = 0;
    if (!m_listener.Next(request, number, milliseconds))
      return true;
    if (request == EDeviceStartRequest::Started) {
      m_started.insert(number);
      Print("launch %lu reported started", number);
      return true;
    }
    Print("restart asked");
    return false;
  }

  void EndPrograms() {
    for (HANDLE program : m_programs) {
      DWORD code = 0;
      if (GetExitCodeProcess(program, &code) && code == STILL_ACTIVE)
        TerminateProcess(program, 1);
      CloseHandle(program);
    }
    m_programs.clear();
  }

  static void Print(const char* format, unsigned long number, const char* text = "") {
    std::printf("devicestart: ");
    std::printf(format, number, text);
    std::printf("\n");
    std::fflush(stdout);
  }
  static void Print(const char* text) {
    std::printf("devicestart: %s\n", text);
    std::fflush(stdout);
  }

private:
  CDeviceStartListener& m_listener;
  std::set<DWORD> m_started;
  std::vector<HANDLE> m_programs;
};

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  bool seedOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (word == "--seed-only") {
      seedOnly = true;
    } else {
      std::fprintf(stderr, "usage: devicestart [--root DEVICE] [--seed-only]\n");
      return 2;
    }
  }
  if (!EnterDeviceRoot(root)) {
    std::fprintf(stderr, "devicestart: no device root (a folder with a device.root file)\n");
    return 2;
  }
  if (SeedFirstRegistry())
    CDeviceStart::Print("the device's first registry written");
  if (seedOnly)
    return 0;
  CDeviceStartListener listener;
  if (!listener.Open()) {
    std::fprintf(stderr, "devicestart: another device start runs in this session\n");
    return 1;
  }
  CDeviceStart device(listener);
  for (;;) {
    bool running = device.Boot();
    while (running)
      running = device.Serve(INFINITE);
    device.EndPrograms();
    CDeviceStart::Print("restarting the device");
  }
}
