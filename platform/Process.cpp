#include "platform/Process.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PathNames.h"

namespace {

std::mutex g_commandLineLock;
std::mutex& CommandLineLock() { return g_commandLineLock; }

struct SCommandLine {
  bool overridden = false;
  std::vector<std::string> arguments;
  std::u16string text;
  bool made = false;
};

// Made on first use, freed by ReleaseCommandLine.
SCommandLine* g_commandLine = nullptr;
SCommandLine& State() {
  if (g_commandLine == nullptr)
    g_commandLine = new SCommandLine;
  return *g_commandLine;
}

std::vector<std::string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> arguments;
  std::string current;
  for (char c : bytes) {
    if (c == '\0') {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty())
    arguments.push_back(current);
  return arguments;
}

void AppendQuoted(std::u16string& text, const std::u16string& argument) {
  const bool plain = !argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos;
  if (plain) {
    text += argument;
    return;
  }
  text += u'"';
  size_t backslashes = 0;
  for (char16_t unit : argument) {
    if (unit == u'\\') {
      ++backslashes;
      continue;
    }
    if (unit == u'"') {
      text.append(backslashes * 2 + 1, u'\\');
    } else {
      text.append(backslashes, u'\\');
    }
    backslashes = 0;
    text += unit;
  }
  text.append(backslashes * 2, u'\\');
  text += u'"';
}

}  // namespace

void ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }

LPCWSTR GetCommandLineW() {
  std::lock_guard<std::mutex> guard(CommandLineLock());
  SCommandLine& state = State();
  if (!state.made) {
    const std::vector<std::string> arguments =
        state.overridden ? state.arguments : ProcessArguments();
    state.text.clear();
    for (size_t i = 0; i < arguments.size(); ++i) {
      if (i != 0)
        state.text += u' ';
      AppendQuoted(state.text, Utf8ToUtf16(arguments[i]));
    }
    state.made = true;
  }
  return state.text.c_str();
}

void SetCommandLineForTests(const char* const* arguments, int count) {
  std::lock_guard<std::mutex> guard(CommandLineLock());
  SCommandLine& state = State();
  state.overridden = arguments != nullptr;
  state.arguments.clear();
  for (int i = 0; arguments != nullptr && i < count; ++i)
    state.arguments.emplace_back(arguments[i]);
  state.made = false;
}

void ReleaseCommandLine() {
  std::lock_guard<std::mutex> guard(CommandLineLock());
  delete g_commandLine;
  g_commandLine = nullptr;
}
