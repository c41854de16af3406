// The engine library's own entry: DllMain runs when the library is loaded
// and when it is unloaded.
#include "engine/api/Exports.h"

PLATFORM_LIBRARY_ENTRY(DllMain)
