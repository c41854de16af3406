// Kernel object handles.
//
// A handle is the address of a live CPlatformObject. Every kind of object
// (open files, directory searches, ...) derives from it; CloseHandle
// destroys the object behind any handle kind that closes through it.
// Handles are checked against the table of live objects, so a stale or
// made-up handle is refused with ERROR_INVALID_HANDLE instead of being
// followed.
#pragma once

#include "platform/Types.h"

class CPlatformObject {
public:
  virtual ~CPlatformObject() = default;
  // Whether CloseHandle may close it (directory searches close with
  // FindClose only).
  virtual bool ClosesWithCloseHandle() const { return true; }
};

// Enters the object into the table of live objects and answers its handle.
HANDLE RegisterPlatformObject(CPlatformObject* object);
// The live object behind the handle, or null (INVALID_HANDLE_VALUE, null,
// stale or unknown handles).
CPlatformObject* LookupPlatformObject(HANDLE handle);
// Takes the object out of the table and destroys it; false for a handle
// that is not live.
bool DestroyPlatformObject(HANDLE handle);

// Destroys every live object and frees the table (a later handle makes a
// new one). Only for the end of the platform (ReleasePlatformState).
void ReleasePlatformObjects();

// Closes a handle; FALSE with ERROR_INVALID_HANDLE for an unknown one.
BOOL CloseHandle(HANDLE handle);
