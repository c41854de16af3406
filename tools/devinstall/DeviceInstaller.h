// The device's installer: installs a package folder (package.txt and its
// files) into the device tree and registry, calling the package's hook
// library around it, and uninstalls a product from the record it keeps in
// \Windows\AppMgr\.
//
// Installing: the manifest is read (a bad line refuses the package), the
// hook library is copied to \Windows\AppMgr\<product>.dll and its
// Install_Init called (previously installed when a record is there); an
// answer of 1 stops, and what the installer did is undone. Then the
// folders are made, the files copied, the registry values written, the
// shortcuts made and the COM libraries registered; the record is written
// and Install_Exit called.
//
// Uninstalling: Uninstall_Init; an answer of 1 stops with nothing removed.
// Then the COM libraries are unregistered, and the files, shortcuts and
// values the record names go, with the keys and folders the installation
// made when they are empty; Uninstall_Exit; the record and the hook library
// go last.
#pragma once

#include <functional>
#include <string>

#include "platform/Types.h"

enum class EInstallOutcome {
  Done = 0,
  StoppedByHook = 1,
  BadPackage = 2,
  Failed = 3,
  NotInstalled = 4,
};

class CDeviceInstaller {
public:
  // Where progress lines go (none by default).
  void SetReporter(std::function<void(const std::string&)> reporter) { m_report = std::move(reporter); }

  // `packageFolder` is a device path (a folder of the machine is reached
  // through "\host\").
  EInstallOutcome Install(const std::u16string& packageFolder);
  EInstallOutcome Uninstall(const std::u16string& product);

  // What went wrong, for the last call that did not end Done.
  const std::string& Message() const { return m_message; }

  static std::u16string RecordPath(const std::u16string& product);
  static std::u16string HookPath(const std::u16string& product);

private:
  void Report(const std::string& line) const;
  EInstallOutcome Fail(EInstallOutcome outcome, const std::string& message);

  std::function<void(const std::string&)> m_report;
  std::string m_message;
};
