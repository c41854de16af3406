// unload.exe: the device's uninstall program, whose command line is a
// product name (tools/devinstall/InstallerCommand.h).
#include <string>
#include <vector>

#include "platform/backend/x11/X11Backend.h"
#include "tools/devinstall/InstallerCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  CProgramScreen screen;  // the X display when there is one
  return RunInstallerCommand(arguments, true, screen.X11() != nullptr);
}
