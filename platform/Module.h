// Modules of the process.
#pragma once

#include "platform/Error.h"
#include "platform/Types.h"


// The full Windows-style path of the module's file; a null module is the
// host program. The path is the program's POSIX path below the file system
// root (platform/FileSystemRoot.h) with '\' for '/'. Answers the number of
// units stored without the NUL; a buffer that is too small receives the
// start of the path, NUL-terminated, and the answer is size with
// ERROR_INSUFFICIENT_BUFFER. 0 with ERROR_INVALID_HANDLE for any module
// other than the host program.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// Test hook: the path that GetModuleFileNameW answers for the host program
// (Windows-style; null restores the real one).
void SetModuleFileNameForTests(LPCWSTR path);

// --- Libraries loaded at run time ---

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

using FARPROC = void (*)();

// Loads a shared library by its file name (a Windows-style path below the
// file system root, or a bare name: looked up in the host program's folder
// first, then by the system's library search); the same
// library loaded twice gives the same handle and must be freed twice. Null
// with ERROR_MOD_NOT_FOUND when it cannot be loaded.
HMODULE LoadLibraryW(LPCWSTR fileName);
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;

// flags 0: LoadLibraryW. LOAD_LIBRARY_AS_DATAFILE: the file is mapped for
// reading as it is and runs no code (resources are read from its bytes,
// GetDataFileImage); a name without a folder is looked up in the host
// program's folder. The same file loaded twice gives the same handle and
// must be freed twice. Null with ERROR_MOD_NOT_FOUND when it is not there,
// ERROR_BAD_EXE_FORMAT when it is not a regular file, ERROR_INVALID_PARAMETER
// for other flags or a file handle (which must be null).
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
// The bytes of a module loaded as a data file; FALSE for any other module.
BOOL GetDataFileImage(HMODULE module, const BYTE** bytes, SIZE_T* size);

// An exported function of a loaded library by name (the null module is the
// host program); null with ERROR_PROC_NOT_FOUND when it has none (always,
// for a data file).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Unloads a library (or unmaps a data file) when its last load is freed;
// FALSE for a null handle.
BOOL FreeLibrary(HMODULE module);

// The handle of a library that is loaded now, by the file name it was
// loaded with (as LoadLibraryW takes it); no load is added. Null with
// ERROR_MOD_NOT_FOUND when it is not loaded.
HMODULE GetModuleHandleW(LPCWSTR fileName);

// A library that frees itself (FreeLibraryAndExitThread, platform/Thread.h)
// drops a load that someone else took, such as the component layer's load
// of a server. Each hook added here runs with the module just before that
// load is dropped, so that its holder forgets it. At most a few.
void AddLibrarySelfFreeHook(void (*hook)(HMODULE module));
// Runs the hooks and frees the load (FreeLibraryAndExitThread's last step).
void ReleaseSelfFreedLibrary(HMODULE module);

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x00000002;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x00000004;
// With FLAG_FROM_ADDRESS the module that holds the code or data at the
// address (`name` is that address); the host program itself is the null
// module. Only the address form is offered. FALSE when no module holds it.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);

// Runs `entry` (a library's DllMain) with DLL_PROCESS_ATTACH when the
// library that uses this macro is loaded, before its other static objects
// are made, and with DLL_PROCESS_DETACH when it is unloaded. Unloaded by
// FreeLibrary, the entry runs before the library's static objects are
// destroyed and `reserved` is null. At the end of the process the static
// objects are gone already and `reserved` is not null: the entry then
// frees nothing (the system takes the process's memory and files back). The
// module passed is the library's own. Use it once, in one source file of
// the library.
//
// Unloaded by FreeLibrary, the platform's own state goes last, after the
// static objects (ReleasePlatformState); at the end of the process it
// stays.
#define PLATFORM_LIBRARY_ENTRY(entry)                                              \
  namespace {                                                                      \
  bool g_platformLibraryExiting = false;                                           \
  bool g_platformLibraryUnloading = false;                                         \
  HMODULE PlatformLibrarySelf() {                                                  \
    HMODULE self = nullptr;                                                        \
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |                    \
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,           \
                       reinterpret_cast<LPCWSTR>(&PlatformLibrarySelf), &self);    \
    return self;                                                                   \
  }                                                                                \
  void PlatformLibraryExiting() { g_platformLibraryExiting = true; }               \
  void PlatformLibraryRelease() {                                                  \
    if (g_platformLibraryUnloading)                                                \
      ReleasePlatformState();                                                      \
  }                                                                                \
  __attribute__((constructor(101))) void PlatformLibraryAttach() {                 \
    PlatformRunAtExit(PlatformLibraryRelease);                                     \
    PlatformRunAtExit(PlatformLibraryExiting);                                     \
    entry(PlatformLibrarySelf(), DLL_PROCESS_ATTACH, nullptr);                     \
  }                                                                                \
  __attribute__((destructor)) void PlatformLibraryDetach() {                       \
    g_platformLibraryUnloading = !g_platformLibraryExiting;                        \
    entry(PlatformLibrarySelf(), DLL_PROCESS_DETACH,                               \
          g_platformLibraryExiting ? reinterpret_cast<LPVOID>(1) : nullptr);       \
  }                                                                                \
  }

// Registers a function that runs when the process ends normally, or when
// the library that registered it is unloaded after its destructors.
void PlatformRunAtExit(void (*function)());

// Frees what the platform made on first use and keeps for the process:
// every live handle's object (open files, searches), the list of open
// files and the file system root, the registry's open keys and test
// folder (what it has pending written first), the command line, the module
// path set for tests and the data files still loaded. Each is made
// again, as at the start, when it is next used. A library runs it as it
// is unloaded, after its engine and its static objects are gone
// (PLATFORM_LIBRARY_ENTRY).
void ReleasePlatformState();
