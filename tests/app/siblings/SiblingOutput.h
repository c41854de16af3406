// What the stand-in sibling programs report: each line goes to standard
// output and, when KESTRELON_SIBLING_OUTPUT names a file, is appended to it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

inline void ReportLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (const char* file = std::getenv("KESTRELON_SIBLING_OUTPUT"); file != nullptr && file[0] != 0) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
  }
}
