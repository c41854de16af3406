// Collects what the engine reports through ReportMessage while it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"

class CCapturedMessages {
public:
  CCapturedMessages() {
    Lines().clear();
    m_previous = SetMessageHandler(&Collect);
  }
  ~CCapturedMessages() { SetMessageHandler(m_previous); }
  CCapturedMessages(const CCapturedMessages&) = delete;
  CCapturedMessages& operator=(const CCapturedMessages&) = delete;

  const std::vector<std::string>& Get() const { return Lines(); }
  void Clear() { Lines().clear(); }

private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Collect(const char* text) { Lines().emplace_back(text); }

  MessageHandler m_previous = nullptr;
};
