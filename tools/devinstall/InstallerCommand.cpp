#include "tools/devinstall/InstallerCommand.h"

#include <cstdio>
#include <deque>
#include <filesystem>

#include "platform/DeviceRoot.h"
#include "platform/PathNames.h"
#include "platform/SessionSocket.h"
#include "platform/Sync.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "tools/devinstall/DeviceInstaller.h"

namespace {

// The lock of the device's installers, and how long one waits for its turn.
constexpr char16_t kInstallerTurn[] = u"KestrelonDeviceInstaller";
constexpr DWORD kInstallerTurnWait = 120000;


constexpr int kBadArguments = 5;

int Usage() {
  std::fprintf(stderr,
               "usage: devinstall [--root DEVICE] [--answer yes,no,ok,cancel] PACKAGE-FOLDER\n"
               "       devinstall [--root DEVICE] [--answer ...] --uninstall PRODUCT\n");
  return kBadArguments;
}

bool ParseAnswers(const std::string& list, std::deque<int>& answers) {
  size_t at = 0;
  while (at <= list.size() && !list.empty()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos)
      end = list.size();
    const std::string word = list.substr(at, end - at);
    if (word == "yes")
      answers.push_back(IDYES);
    else if (word == "no")
      answers.push_back(IDNO);
    else if (word == "ok")
      answers.push_back(IDOK);
    else if (word == "cancel")
      answers.push_back(IDCANCEL);
    else
      return false;
    at = end + 1;
  }
  return true;
}

const char* AnswerName(int answer) {
  switch (answer) {
    case IDYES: return "yes";
    case IDNO: return "no";
    case IDOK: return "ok";
    case IDCANCEL: return "cancel";
    default: return "?";
  }
}

int FirstButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
  }
}

std::u16string HostDevicePath(const std::string& posix) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(posix, error).lexically_normal();
  std::string text = absolute.string();
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  std::u16string path = u"\\host";
  for (char16_t unit : Utf8ToUtf16(text))
    path.push_back(unit == u'/' ? u'\\' : unit);
  while (!path.empty() && path.back() == u'\\')
    path.pop_back();
  return path;
}

}  // namespace

int RunInstallerCommand(const std::vector<std::string>& arguments, bool uninstallForm, bool onDisplay) {
  std::string root;
  std::string answerList = EnvironmentText("KESTRELON_INSTALLER_ANSWERS");
  bool answersGiven = !answerList.empty();
  bool uninstall = uninstallForm;
  std::vector<std::string> rest;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (!uninstallForm && word == "--root" && i + 1 < arguments.size()) {
      root = arguments[++i];
    } else if (!uninstallForm && word == "--answer" && i + 1 < arguments.size()) {
      answerList = arguments[++i];
      answersGiven = true;
    } else if (!uninstallForm && word == "--uninstall") {
      uninstall = true;
    } else if (!uninstallForm && word.size() > 1 && word[0] == '-') {
      return Usage();
    } else {
      rest.push_back(word);
    }
  }
  std::deque<int> answers;
  if (!ParseAnswers(answerList, answers))
    return Usage();
  if (rest.empty() || (!uninstall && rest.size() != 1))
    return Usage();
  std::string product;
  for (size_t i = 0; i < rest.size(); ++i)
    product += (i > 0 ? " " : "") + rest[i];
  const std::u16string package = uninstall ? std::u16string() : HostDevicePath(rest[0]);
  if (!EnterDeviceRoot(root)) {
    std::fprintf(stderr, "devinstall: no device root (a folder with a device.root file)\n");
    return kBadArguments;
  }
  const bool automatic = answersGiven || !onDisplay;
  if (automatic) {
    SetMessageBoxAnswerer([&answers](HWND, const std::u16string& text, const std::u16string& caption, UINT type) {
      int answer = FirstButton(type);
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
      std::string caption8, text8;
      Utf16ToUtf8(caption.data(), caption.size(), caption8);
      Utf16ToUtf8(text.data(), text.size(), text8);
      std::printf("[%s] %s -> %s\n", caption8.c_str(), text8.c_str(), AnswerName(answer));
      std::fflush(stdout);
      return answer;
    });
  }
  // One installation at a time: a package's hooks may start another
  // installer (the keyboard's uninstallation, or its second phase after the
  // restart), which waits here until this one has handed over what it
  // leaves behind.
  HANDLE turn = CreateMutexW(nullptr, FALSE, kInstallerTurn);
  if (turn != nullptr)
    WaitForSingleObject(turn, kInstallerTurnWait);
  CDeviceInstaller installer;
  installer.SetReporter([](const std::string& line) {
    std::printf("devinstall: %s\n", line.c_str());
    std::fflush(stdout);
  });
  const EInstallOutcome outcome = uninstall ? installer.Uninstall(Utf8ToUtf16(product)) : installer.Install(package);
  SetMessageBoxAnswerer(nullptr);
  if (turn != nullptr) {
    ReleaseMutex(turn);
    CloseHandle(turn);
  }
  if (outcome == EInstallOutcome::Done)
    std::printf("devinstall: %s\n", uninstall ? ("uninstalled " + product).c_str() : "installed");
  else
    std::printf("devinstall: %s\n", installer.Message().c_str());
  std::fflush(stdout);
  return static_cast<int>(outcome);
}
