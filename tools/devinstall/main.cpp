// devinstall: the device installer (tools/devinstall/InstallerCommand.h).
#include <string>
#include <vector>

#include "tools/devinstall/InstallerCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunInstallerCommand(arguments, false);
}
