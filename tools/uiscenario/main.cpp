// uiscenario SCRIPT: runs a program headless on the virtual clock and feeds
// it the script's steps, each when every queue is idle. Exit status 0 when
// every step ran, 1 when one failed (a window not found, a file not
// written), 2 for a line it cannot read or a script it cannot open.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/PathNames.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/backend/InputTranslation.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/User.h"
#include "tools/uiscenario/Programs.h"
#include "tools/uiscenario/Scenario.h"

namespace {

struct SRun {
  ProgramEntry entry;
  std::u16string commandLine;
  int exitCode = 0;
};

DWORD RunProgram(LPVOID parameter) {
  auto* run = static_cast<SRun*>(parameter);
  run->exitCode = run->entry(nullptr, run->commandLine.c_str(), SW_SHOW);
  return 0;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  Utf16ToUtf8(text.data(), text.size(), out);
  return out;
}

HWND FindWindowFor(CHeadlessBackend& screen, const SWindowRef& target) {
  switch (target.kind) {
  case SWindowRef::EKind::Title:
    return screen.FindByTitle(Utf8ToUtf16(target.text));
  case SWindowRef::EKind::Id:
    return screen.FindById(target.id);
  case SWindowRef::EKind::Class:
    return screen.FindByClass(Utf8ToUtf16(target.text));
  }
  return nullptr;
}

std::string Describe(const SWindowRef& target) {
  switch (target.kind) {
  case SWindowRef::EKind::Title:
    return "\"" + target.text + "\"";
  case SWindowRef::EKind::Id:
    return "#" + std::to_string(target.id);
  case SWindowRef::EKind::Class:
    return target.text;
  }
  return target.text;
}

// Types the text, naming keys in braces.
void TypeScript(CHeadlessBackend& screen, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '{') {
      const size_t end = text.find('}', at);
      if (end != std::string::npos) {
        const BYTE key = VirtualKeyNamed(text.substr(at + 1, end - at - 1));
        if (key != 0) {
          screen.Key(key);
          at = end + 1;
          continue;
        }
      }
    }
    size_t next = text.find('{', at + 1);
    if (next == std::string::npos)
      next = text.size();
    screen.Type(Utf8ToUtf16(text.substr(at, next - at)));
    at = next;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: uiscenario SCRIPT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    fprintf(stderr, "uiscenario: cannot open %s\n", argv[1]);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<SScenarioStep> steps;
  int badLine = 0;
  std::string why;
  if (!ReadScenario(text.str(), steps, badLine, why)) {
    fprintf(stderr, "%s:%d: %s\n", argv[1], badLine, why.c_str());
    return 2;
  }
  const auto realStart = std::chrono::steady_clock::now();
  CHeadlessScreen headless;
  CHeadlessBackend& screen = headless.Backend();
  const DWORD clockStart = GetTickCount();
  SRun run{};
  HANDLE program = nullptr;
  DWORD programThread = 0;
  int status = 0;
  for (const SScenarioStep& step : steps) {
    HWND window = nullptr;
    if (step.command == ECommand::Tap || step.command == ECommand::Hold || step.command == ECommand::Drag ||
        step.command == ECommand::Post ||
        step.command == ECommand::Text) {
      window = FindWindowFor(screen, step.window);
      if (window == nullptr) {
        fprintf(stderr, "%s:%d: no window %s\n", argv[1], step.line, Describe(step.window).c_str());
        status = 1;
        break;
      }
    }
    switch (step.command) {
    case ECommand::Start: {
      const size_t blank = step.argument.find(' ');
      const std::string name = step.argument.substr(0, blank);
      run.entry = FindProgram(name);
      if (run.entry == nullptr || program != nullptr) {
        fprintf(stderr, "%s:%d: %s %s\n", argv[1], step.line, program ? "a program runs already:" : "no program",
                name.c_str());
        status = 1;
        break;
      }
      run.commandLine = blank == std::string::npos ? u"" : Utf8ToUtf16(step.argument.substr(blank + 1));
      program = CreateThread(nullptr, 0, RunProgram, &run, 0, &programThread);
      printf("start %s\n", step.argument.c_str());
      break;
    }
    case ECommand::Key:
      TypeScript(screen, step.argument);
      break;
    case ECommand::Tap:
    case ECommand::Hold: {
      POINT point{static_cast<LONG>(step.x), static_cast<LONG>(step.y)};
      ClientToScreen(window, &point);
      if (step.command == ECommand::Tap)
        screen.Tap(point);
      else
        screen.Hold(point, static_cast<DWORD>(step.milliseconds));
      break;
    }
    case ECommand::Drag: {
      POINT from{static_cast<LONG>(step.x), static_cast<LONG>(step.y)};
      POINT to{static_cast<LONG>(step.x2), static_cast<LONG>(step.y2)};
      ClientToScreen(window, &from);
      ClientToScreen(window, &to);
      if (CWindowSystem* system = GetWindowSystem()) {
        system->PointerInput(EPointerAction::Move, from);
        system->PointerInput(EPointerAction::Down, from);
        system->PointerInput(EPointerAction::Move, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        system->PointerInput(EPointerAction::Move, to);
        system->PointerInput(EPointerAction::Up, to);
      }
      break;
    }
    case ECommand::Wait:
      Sleep(static_cast<DWORD>(step.milliseconds));
      break;
    case ECommand::Pause:
      std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
      break;
    case ECommand::Post:
      PostMessageW(window, step.message, static_cast<WPARAM>(step.wParam), static_cast<LPARAM>(step.lParam));
      break;
    case ECommand::Text: {
      std::u16string title(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
      title.resize(static_cast<size_t>(GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
      printf("text %s: \"%s\"\n", Describe(step.window).c_str(), Utf8(title).c_str());
      break;
    }
    case ECommand::Shot:
      if (!screen.SaveScreenPng(step.argument)) {
        fprintf(stderr, "%s:%d: cannot write %s\n", argv[1], step.line, step.argument.c_str());
        status = 1;
      } else {
        printf("shot %s\n", step.argument.c_str());
      }
      break;
    case ECommand::Tree:
      printf("tree\n%s", screen.Tree().c_str());
      break;
    }
    if (status != 0)
      break;
    WaitUntilIdle();
  }
  const DWORD clockUsed = GetTickCount() - clockStart;
  if (program != nullptr) {
    PostThreadMessageW(programThread, WM_QUIT, 0, 0);
    if (WaitForSingleObject(program, 10000) != WAIT_OBJECT_0)
      fprintf(stderr, "uiscenario: the program did not end\n");
    CloseHandle(program);
  }
  const double realMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - realStart).count();
  printf("end: %lu ms of clock in %.2f ms real, exit %d\n", static_cast<unsigned long>(clockUsed), realMs,
         run.exitCode);
  fflush(stdout);
  return status;
}
