#include "tools/uiscenario/Scenario.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

struct SNamedMessage {
  const char* name;
  unsigned value;
};
constexpr SNamedMessage kMessages[] = {
    {"WM_NULL", 0x0000},         {"WM_CLOSE", 0x0010},     {"WM_QUIT", 0x0012},      {"WM_SETTINGCHANGE", 0x001A},
    {"WM_FONTCHANGE", 0x001D},   {"WM_KEYDOWN", 0x0100},   {"WM_KEYUP", 0x0101},     {"WM_CHAR", 0x0102},
    {"WM_COMMAND", 0x0111},      {"WM_TIMER", 0x0113},     {"WM_HSCROLL", 0x0114},   {"WM_VSCROLL", 0x0115},
    {"WM_LBUTTONDOWN", 0x0201},  {"WM_LBUTTONUP", 0x0202}, {"WM_PASTE", 0x0302},     {"WM_USER", 0x0400},
    {"WM_APP", 0x8000},
};

// Splits off the next word; a word in double quotes may hold blanks.
bool NextWord(const std::string& text, size_t& at, std::string& word, bool& quoted) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
    ++at;
  if (at >= text.size())
    return false;
  word.clear();
  quoted = text[at] == '"';
  if (quoted) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos)
      return false;
    word = text.substr(at + 1, end - at - 1);
    at = end + 1;
    return true;
  }
  while (at < text.size() && text[at] != ' ' && text[at] != '\t')
    word += text[at++];
  return true;
}

bool Number(const std::string& word, int64_t& value) {
  if (word.empty())
    return false;
  char* end = nullptr;
  value = strtoll(word.c_str(), &end, 0);
  return end != nullptr && *end == '\0';
}

bool Message(const std::string& word, unsigned& value) {
  int64_t number = 0;
  if (Number(word, number) && number >= 0 && number <= 0xFFFF) {
    value = static_cast<unsigned>(number);
    return true;
  }
  const size_t plus = word.find('+');
  const std::string name = word.substr(0, plus);
  int64_t offset = 0;
  if (plus != std::string::npos && (!Number(word.substr(plus + 1), offset) || offset < 0 || offset > 0x7FFF))
    return false;
  for (const SNamedMessage& row : kMessages)
    if (name == row.name) {
      value = row.value + static_cast<unsigned>(offset);
      return true;
    }
  return false;
}

bool Window(const std::string& word, bool quoted, SWindowRef& target) {
  if (word.empty())
    return false;
  if (quoted) {
    target.kind = SWindowRef::EKind::Title;
    target.text = word;
    return true;
  }
  if (word[0] == '#') {
    int64_t id = 0;
    if (!Number(word.substr(1), id) || id < 0 || id > 0xFFFF)
      return false;
    target.kind = SWindowRef::EKind::Id;
    target.id = static_cast<int>(id);
    return true;
  }
  target.kind = SWindowRef::EKind::Class;
  target.text = word;
  return true;
}

bool ReadLine(const std::string& text, SScenarioStep& step, std::string& why) {
  size_t at = 0;
  std::string word;
  bool quoted = false;
  NextWord(text, at, word, quoted);
  auto need = [&](const char* what) {
    if (!NextWord(text, at, word, quoted)) {
      why = std::string("missing ") + what;
      return false;
    }
    return true;
  };
  auto number = [&](const char* what, int64_t& value) {
    if (!need(what))
      return false;
    if (!Number(word, value)) {
      why = std::string("not a number: ") + word;
      return false;
    }
    return true;
  };
  auto window = [&]() {
    if (!need("window"))
      return false;
    if (!Window(word, quoted, step.window)) {
      why = "not a window: " + word;
      return false;
    }
    return true;
  };
  const std::string command = word;
  int64_t value = 0;
  if (command == "start") {
    step.command = ECommand::Start;
    if (!need("command line"))
      return false;
    step.argument = word;
    if (word.empty()) {
      why = "empty command line";
      return false;
    }
  } else if (command == "key") {
    step.command = ECommand::Key;
    while (at < text.size() && text[at] == ' ')
      ++at;
    step.argument = text.substr(at);
    if (step.argument.size() >= 2 && step.argument.front() == '"' && step.argument.back() == '"')
      step.argument = step.argument.substr(1, step.argument.size() - 2);
    at = text.size();
    if (step.argument.empty()) {
      why = "missing text";
      return false;
    }
  } else if (command == "tap" || command == "hold") {
    step.command = command == "tap" ? ECommand::Tap : ECommand::Hold;
    if (!window() || !number("x", value))
      return false;
    step.x = static_cast<long>(value);
    if (!number("y", value))
      return false;
    step.y = static_cast<long>(value);
    step.milliseconds = 1000;
    if (step.command == ECommand::Hold && NextWord(text, at, word, quoted)) {
      if (!Number(word, value) || value < 0 || value > 86400000) {
        why = "not a time: " + word;
        return false;
      }
      step.milliseconds = static_cast<long>(value);
    }
  } else if (command == "drag") {
    step.command = ECommand::Drag;
    if (!window() || !number("x", value))
      return false;
    step.x = static_cast<long>(value);
    if (!number("y", value))
      return false;
    step.y = static_cast<long>(value);
    if (!number("x", value))
      return false;
    step.x2 = static_cast<long>(value);
    if (!number("y", value))
      return false;
    step.y2 = static_cast<long>(value);
  } else if (command == "wait" || command == "pause") {
    step.command = command == "wait" ? ECommand::Wait : ECommand::Pause;
    if (!number("milliseconds", value))
      return false;
    if (value < 0 || value > 86400000) {
      why = "not a time: " + word;
      return false;
    }
    step.milliseconds = static_cast<long>(value);
  } else if (command == "post") {
    step.command = ECommand::Post;
    if (!window() || !need("message"))
      return false;
    if (!Message(word, step.message)) {
      why = "not a message: " + word;
      return false;
    }
    if (!number("wParam", step.wParam) || !number("lParam", step.lParam))
      return false;
  } else if (command == "text") {
    step.command = ECommand::Text;
    if (!window())
      return false;
  } else if (command == "shot") {
    step.command = ECommand::Shot;
    if (!need("file"))
      return false;
    step.argument = word;
  } else if (command == "tree") {
    step.command = ECommand::Tree;
  } else {
    why = "unknown command: " + command;
    return false;
  }
  if (NextWord(text, at, word, quoted)) {
    why = "more than the command takes: " + word;
    return false;
  }
  return true;
}

}  // namespace

bool ReadScenario(const std::string& text, std::vector<SScenarioStep>& steps, int& badLine, std::string& why) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#')
      continue;
    SScenarioStep step;
    step.line = number;
    if (!ReadLine(line, step, why)) {
      badLine = number;
      return false;
    }
    steps.push_back(step);
  }
  return true;
}
