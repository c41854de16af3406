#include "tools/wintool/WinTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/PathNames.h"
#include "platform/backend/headless/Png.h"
#include "platform/user/User.h"
#include "platform/user/WindowSession.h"

namespace {

struct SMessageName {
  const char* name;
  UINT message;
};

constexpr SMessageName kMessageNames[] = {
    {"WM_NULL", WM_NULL},           {"WM_CLOSE", WM_CLOSE},     {"WM_QUIT", WM_QUIT},
    {"WM_SETTINGCHANGE", WM_SETTINGCHANGE}, {"WM_FONTCHANGE", WM_FONTCHANGE}, {"WM_GETTEXTLENGTH", WM_GETTEXTLENGTH},
    {"WM_COMMAND", WM_COMMAND},     {"WM_KEYDOWN", WM_KEYDOWN}, {"WM_KEYUP", WM_KEYUP},
    {"WM_CHAR", WM_CHAR},           {"WM_USER", WM_USER},       {"WM_APP", WM_APP},
};

int Usage() {
  fprintf(stderr,
          "usage: wintool [--session NAME] list\n"
          "       wintool [--session NAME] send|post HWND MSG WPARAM LPARAM\n"
          "       wintool [--session NAME] text HWND\n"
          "       wintool [--session NAME] shot HWND FILE.png\n");
  return 2;
}

bool Number(const char* text, unsigned long long& value) {
  if (text == nullptr || *text == 0)
    return false;
  char* end = nullptr;
  value = strtoull(text, &end, 0);
  return end != nullptr && *end == 0;
}

bool WindowArgument(const char* text, HWND& window) {
  unsigned long long value = 0;
  if (text != nullptr && strcmp(text, "broadcast") == 0) {
    window = HWND_BROADCAST;
    return true;
  }
  if (!Number(text, value))
    return false;
  window = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
  return true;
}

bool MessageArgument(const char* text, UINT& message) {
  for (const SMessageName& entry : kMessageNames)
    if (strcmp(entry.name, text) == 0) {
      message = entry.message;
      return true;
    }
  unsigned long long value = 0;
  if (!Number(text, value) || value > 0xFFFF)
    return false;
  message = static_cast<UINT>(value);
  return true;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  Utf16ToUtf8(text.data(), text.size(), out);
  return out;
}

int List() {
  std::vector<SSessionWindow> windows;
  ListSessionWindows(windows);
  printf("%-18s %8s %8s %-24s %-20s %s\n", "HWND", "PROCESS", "THREAD", "RECT", "CLASS", "TITLE");
  for (const SSessionWindow& window : windows) {
    char rect[64];
    snprintf(rect, sizeof rect, "%ld,%ld,%ld,%ld", static_cast<long>(window.rect.left),
             static_cast<long>(window.rect.top), static_cast<long>(window.rect.right),
             static_cast<long>(window.rect.bottom));
    printf("0x%016llx %8lu %8lu %-24s %-20s \"%s\"\n",
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window.window)),
           static_cast<unsigned long>(window.processId), static_cast<unsigned long>(window.threadId), rect,
           Utf8(window.className).c_str(), Utf8(window.title).c_str());
  }
  return 0;
}

int Message(bool post, char** words) {
  HWND window = nullptr;
  UINT message = 0;
  unsigned long long wParam = 0, lParam = 0;
  if (!WindowArgument(words[0], window) || !MessageArgument(words[1], message) || !Number(words[2], wParam) ||
      !Number(words[3], lParam))
    return Usage();
  if (post) {
    if (!PostMessageW(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam))) {
      fprintf(stderr, "wintool: post failed (error %lu)\n", static_cast<unsigned long>(GetLastError()));
      return 1;
    }
    return 0;
  }
  SetLastError(0);
  const LRESULT result = SendMessageW(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
  const DWORD error = GetLastError();
  printf("%lld\n", static_cast<long long>(result));
  if (result == 0 && error != 0) {
    fprintf(stderr, "wintool: send answered 0 (error %lu)\n", static_cast<unsigned long>(error));
    return 1;
  }
  return 0;
}

int Text(const char* argument) {
  HWND window = nullptr;
  if (!WindowArgument(argument, window))
    return Usage();
  if (!IsWindow(window)) {
    fprintf(stderr, "wintool: no window %s\n", argument);
    return 1;
  }
  WCHAR text[4096];
  const int count = GetWindowTextW(window, text, 4096);
  printf("%s\n", Utf8(std::u16string(text, static_cast<size_t>(count))).c_str());
  return 0;
}

int Shot(const char* argument, const char* file) {
  HWND window = nullptr;
  if (!WindowArgument(argument, window))
    return Usage();
  CSurface surface;
  if (!CaptureWindowSurface(window, surface)) {
    fprintf(stderr, "wintool: no surface of %s (error %lu)\n", argument, static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  if (!WritePng(surface, file)) {
    fprintf(stderr, "wintool: cannot write %s\n", file);
    return 1;
  }
  printf("%s: %dx%d\n", file, surface.Width(), surface.Height());
  return 0;
}

}  // namespace

int WinToolMain(int argc, char** argv) {
  std::vector<char*> words(argv + 1, argv + argc);
  const char* session = nullptr;
  if (words.size() >= 2 && strcmp(words[0], "--session") == 0) {
    session = words[1];
    words.erase(words.begin(), words.begin() + 2);
  }
  if (words.empty())
    return Usage();
  const std::string command = words[0];
  const size_t count = words.size() - 1;
  if (!((command == "list" && count == 0) || ((command == "send" || command == "post") && count == 4) ||
        (command == "text" && count == 1) || (command == "shot" && count == 2)))
    return Usage();
  if (!JoinWindowSession(session)) {
    fprintf(stderr, "wintool: cannot join the session (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  int status = 0;
  if (command == "list")
    status = List();
  else if (command == "send" || command == "post")
    status = Message(command == "post", &words[1]);
  else if (command == "text")
    status = Text(words[1]);
  else
    status = Shot(words[1], words[2]);
  LeaveWindowSession();
  return status;
}
