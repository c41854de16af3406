// A stand-in for the family's dictionary: it reports the command line it
// was started with.
#include <string>

#include "tests/app/siblings/SiblingOutput.h"

int main(int argc, char** argv) {
  std::string line = "dictionary:";
  for (int i = 1; i < argc; ++i)
    line += std::string(" ") + argv[i];
  ReportLine(line);
  return 0;
}
