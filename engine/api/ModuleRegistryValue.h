// Configuration texts of the engine in the registry, keyed by the engine's
// module path.
//
// A value is read under HKEY_CLASSES_ROOT by one name (no key is opened):
// "MTAPI\Servers\", the module path with every '\' turned into '/', '\' and
// the value name. The data-file set passes the host program's folder with
// '\' followed by "kestrelon", so for a host in \Program Files\Tool\ the
// shared folder is the value
//   MTAPI\Servers\/Program Files/Tool/kestrelon\SharedPath
// The module path is taken whole, however long.
#pragma once

#include "engine/base/WideString.h"

// The registry value name of a module's value.
CWideString ModuleRegistryValueName(const CWideString& modulePath, const CWideString& valueName);

// The value's text up to its NUL; the empty text when it cannot be read:
// absent, larger than 2048 bytes, or any other failure.
CWideString ModuleRegistryValue(const CWideString& modulePath, const CWideString& valueName);
