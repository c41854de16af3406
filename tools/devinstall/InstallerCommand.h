// The command line of the device installer (devinstall, and the device's
// \Windows\unload.exe, which is its uninstalling form):
//
//   devinstall [--root DEVICE] [--answer LIST] PACKAGE-FOLDER
//   devinstall [--root DEVICE] [--answer LIST] --uninstall PRODUCT
//   unload.exe PRODUCT WORDS...
//
// --answer gives the answers to the hooks' questions in turn (yes, no, ok,
// cancel, parted by ','; KESTRELON_INSTALLER_ANSWERS stands in for it);
// after the list runs out each question takes its first button. Without
// answers the questions are shown on the X display when the program has
// one (`onDisplay`), and otherwise take their first buttons. Every question is
// printed with its answer. Exit status: EInstallOutcome, 5 for bad
// arguments.
#pragma once

#include <string>
#include <vector>

int RunInstallerCommand(const std::vector<std::string>& arguments, bool uninstallForm, bool onDisplay);
