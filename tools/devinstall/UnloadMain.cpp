// unload.exe: the device's uninstall program, whose command line is a
// product name (tools/devinstall/InstallerCommand.h).
#include <string>
#include <vector>

#include "tools/devinstall/InstallerCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunInstallerCommand(arguments, true);
}
