// uiscenario's script reader on any text: it reads or names a line, and
// every step it reads has what its command needs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "tools/uiscenario/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SScenarioStep> steps;
  int bad = 0;
  std::string why;
  if (!ReadScenario(text, steps, bad, why)) {
    fuzz::Check(bad >= 1, "a refused script names a line");
    fuzz::Check(!why.empty(), "a refused script says why");
    return 0;
  }
  int last = 0;
  for (const SScenarioStep& step : steps) {
    fuzz::Check(step.line > last, "steps keep the order of their lines");
    last = step.line;
    if (step.command == ECommand::Start || step.command == ECommand::Key || step.command == ECommand::Shot)
      fuzz::Check(!step.argument.empty() || step.command == ECommand::Shot, "the command has its text");
    if (step.command == ECommand::Wait || step.command == ECommand::Hold)
      fuzz::Check(step.milliseconds >= 0, "times are not negative");
  }
  return 0;
}
