#include "engine/api/Exports.h"

// The engine's start-up from its data folder is not part of the library
// yet: without it there is no engine to serve, and CreateMTobject reports
// that (KV_Init answers 0).
CApiEngine* CreateLibraryEngine() { return nullptr; }
