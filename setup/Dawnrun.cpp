#include "setup/Dawnrun.h"

#include "platform/CharCase.h"
#include "platform/Clock.h"
#include "platform/DeviceStart.h"
#include "setup/SetupSteps.h"

namespace {

constexpr DWORD kRebootDelay = 1000;
constexpr size_t kPathLimit = 260;

bool IsReboot(const std::u16string& line) {
  const std::u16string reboot = u"reboot";
  if (line.size() != reboot.size())
    return false;
  for (size_t i = 0; i < line.size(); ++i)
    if (LowerCaseUnit(line[i]) != reboot[i])
      return false;
  return true;
}

// The decimal number at the start of the text (leading blanks skipped).
DWORD LaunchNumber(const std::u16string& text) {
  DWORD number = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == u' ')
    ++i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && number < 100000000; ++i)
    number = number * 10 + static_cast<DWORD>(text[i] - u'0');
  return number;
}

}  // namespace

int RunDawnrun(const std::u16string& commandLine, const std::u16string& programPath) {
  if (IsReboot(commandLine)) {
    Sleep(kRebootDelay);
    RebootDevice();
    return 0;
  }
  const std::u16string own = programPath.substr(0, kPathLimit);
  const size_t slash = own.rfind(u'\\');
  const std::u16string config = slash == std::u16string::npos ? u"config.txt" : own.substr(0, slash + 1) + u"config.txt";
  const std::u16string folder = slash == std::u16string::npos ? std::u16string() : own.substr(0, slash);
  ProcessConfigFile(config, false, SConfigSteps{true, folder});
  if (!commandLine.empty())
    SignalStarted(LaunchNumber(commandLine));
  return 0;
}
