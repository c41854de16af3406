// Dawnrun.exe: the after-reboot program (setup/Dawnrun.h).
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/DeviceRoot.h"
#include "platform/Module.h"
#include "platform/Process.h"
#include "setup/Dawnrun.h"

int main() {
  EnterDeviceRoot();
  std::vector<std::u16string> words;
  SplitCommandLine(GetCommandLineW(), words);
  std::u16string line;
  for (size_t i = 1; i < words.size(); ++i)
    line += (i > 1 ? u" " : u"") + words[i];
  WCHAR own[261] = {};
  const DWORD length = GetModuleFileNameW(nullptr, own, 261);
  return RunDawnrun(line, std::u16string(own, length));
}
