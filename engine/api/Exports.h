// The library's exported functions (declared for hosts in kestrelon.h) and
// the state behind them: one engine for the library's life, the API tables
// built from it, and the one API object of the KV_ functions.
#pragma once

#include "engine/api/kestrelon.h"
#include "platform/Module.h"

class CApiEngine;

// The library's entry: stores the module handle; at process detach by
// FreeLibrary (reserved null) it releases the KV_ functions' object and
// result and destroys the engine; at the end of the process (reserved not
// null) it frees nothing. Answers 1.
BOOL DllMain(HMODULE module, DWORD reason, LPVOID reserved);

// The maker of the library's engine: the real one unless a test installs
// its own (null restores it). The engine is prepared when it is made;
// null when it cannot be.
using ApiEngineFactory = CApiEngine* (*)();
void SetApiEngineFactory(ApiEngineFactory factory);
// The maker of the real engine (the data folder beside the host program).
CApiEngine* CreateLibraryEngine();

// The library's engine, or null.
CApiEngine* GetLibraryEngine();
