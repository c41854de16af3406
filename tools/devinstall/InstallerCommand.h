// The command line of the device installer (devinstall, and the device's
// \Windows\unload.exe, which is its uninstalling form):
//
//   devinstall [--root DEVICE] [--answer LIST] PACKAGE-FOLDER
//   devinstall [--root DEVICE] [--answer LIST] --uninstall PRODUCT
//   unload.exe PRODUCT WORDS...
//
// --answer gives the answers to the hooks' questions in turn (yes, no, ok,
// cancel, parted by ','); without it, and also after the list runs out,
// each question takes its first button when no display is set
// (KESTRELON_INSTALLER_ANSWERS stands in for --answer). Every question is
// printed with its answer. Exit status: EInstallOutcome, 5 for bad
// arguments.
#pragma once

#include <string>
#include <vector>

int RunInstallerCommand(const std::vector<std::string>& arguments, bool uninstallForm);
