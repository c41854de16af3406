#include "platform/ChildProcess.h"

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/DevicePrograms.h"
#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/PathNames.h"
#include "platform/Sync.h"

extern char** environ;

namespace {

struct SProcessCore final : SWaitCore {
  bool IsSignaledFor(DWORD) override { return ended; }
  pid_t pid = 0;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
};

class CProcessObject final : public CWaitableObject {
public:
  explicit CProcessObject(const std::shared_ptr<SProcessCore>& core) : CWaitableObject(core), m_process(core) {}
  SProcessCore& Process() const { return *m_process; }

private:
  std::shared_ptr<SProcessCore> m_process;
};

SProcessCore* ProcessOf(HANDLE handle) {
  auto* object = dynamic_cast<CProcessObject*>(LookupPlatformObject(handle));
  return object != nullptr ? &object->Process() : nullptr;
}

// Where the first word of a command line ends (quotes as SplitCommandLine
// reads them).
size_t FirstWordEnd(const std::u16string& line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
    ++i;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    if (line[i] == u'"')
      quoted = !quoted;
    else if (!quoted && (line[i] == u' ' || line[i] == u'\t'))
      break;
  }
  return i;
}

}  // namespace

void SplitCommandLine(const std::u16string& line, std::vector<std::u16string>& words) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
      ++i;
    if (i >= line.size())
      break;
    std::u16string word;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      const char16_t unit = line[i];
      if (!quoted && (unit == u' ' || unit == u'\t'))
        break;
      if (unit == u'\\') {
        size_t run = 0;
        while (i < line.size() && line[i] == u'\\') {
          ++run;
          ++i;
        }
        if (i < line.size() && line[i] == u'"') {
          word.append(run / 2, u'\\');
          if (run % 2 == 1) {
            word += u'"';
            continue;
          }
          --i;
          continue;
        }
        word.append(run, u'\\');
        --i;
        continue;
      }
      if (unit == u'"') {
        quoted = !quoted;
        continue;
      }
      word += unit;
    }
    words.push_back(word);
  }
}

namespace {

// The watcher below runs this copy's code for as long as the program runs.
// A shared library that carries its own copy of the platform must then
// stay mapped, so once it has started a program it stays loaded for the
// rest of the process (unloading it would pull the code from under the
// watcher).
void KeepThisCodeLoaded() {
  static std::once_flag once;
  std::call_once(once, [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&KeepThisCodeLoaded), &info) == 0 || info.dli_fname == nullptr)
      return;
    if (void* self = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
      dlclose(self);
  });
}

}  // namespace

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION information) {
  if (information == nullptr || (application == nullptr && commandLine == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::u16string> words;
  if (commandLine != nullptr)
    SplitCommandLine(commandLine, words);
  std::u16string program = application != nullptr ? std::u16string(application)
                                                   : (words.empty() ? std::u16string() : words[0]);
  std::vector<std::string> arguments;
  DWORD error = ERROR_SUCCESS;
  const std::u16string line = commandLine != nullptr ? std::u16string(commandLine) : std::u16string();
  const std::u16string argumentText = application != nullptr ? line : line.substr(FirstWordEnd(line));
  const EDeviceLaunch device = PrepareDeviceLaunch(program, argumentText, arguments, error);
  if (device == EDeviceLaunch::Refused) {
    SetLastError(error);
    return FALSE;
  }
  pid_t pid = 0;
  if (device == EDeviceLaunch::Ready) {
    // The stand-in is found on PATH and gets the address as one word.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
  } else {
    // Programs are run from the device's own tree only.
    SResolvedPath resolved;
    if (program.empty() || ResolveWindowsPath(program.c_str(), resolved, EPathReach::DeviceOnly) != ERROR_SUCCESS ||
        access(resolved.posix.c_str(), X_OK) != 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    const std::string posix = resolved.posix;
    // As on the device: with the program named apart, every word of the
    // command line is an argument; without, the first word is the program.
    arguments = {posix};
    for (size_t i = application != nullptr ? 0 : 1; i < words.size(); ++i) {
      std::string utf8;
      Utf16ToUtf8(words[i].data(), words[i].size(), utf8);
      arguments.push_back(utf8);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, posix.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
  }
  LogProcessLaunch(program, arguments);
  KeepThisCodeLoaded();
  auto core = std::make_shared<SProcessCore>();
  core->pid = pid;
  // A watcher reaps the program and signals both handles.
  std::thread([core] {
    int status = 0;
    while (waitpid(core->pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> guard(KernelLock());
    core->exitCode = WIFEXITED(status)    ? static_cast<DWORD>(WEXITSTATUS(status))
                     : WIFSIGNALED(status) ? 128u + static_cast<DWORD>(WTERMSIG(status))
                                           : 1u;
    core->ended = true;
    core->WakeWaiters();
  }).detach();
  information->hProcess = RegisterPlatformObject(new CProcessObject(core));
  information->hThread = RegisterPlatformObject(new CProcessObject(core));
  information->dwProcessId = static_cast<DWORD>(pid);
  information->dwThreadId = static_cast<DWORD>(pid);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  SProcessCore* core = ProcessOf(process);
  if (core == nullptr || exitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  *exitCode = core->ended ? core->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT) {
  SProcessCore* core = ProcessOf(process);
  if (core == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  if (!core->ended)
    kill(core->pid, SIGKILL);
  return TRUE;
}
