// Libraries loaded at run time: by name, their functions by name, and the
// module that holds an address.

#include "platform/Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystemRoot.h"
#include "platform/Handle.h"
#include "platform/Process.h"
#include "platform/Registry.h"

namespace {

using CosFn = double (*)(double);

TEST(LoadLibraryW, LoadsBindsAndFrees) {
  HMODULE math = LoadLibraryW(u"libm.so.6");
  ASSERT_NE(math, nullptr);
  auto cosine = reinterpret_cast<CosFn>(GetProcAddress(math, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(GetProcAddress(math, "no_such_function_here"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(math, nullptr), nullptr);

  HMODULE holder = reinterpret_cast<HMODULE>(1);
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                     GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(cosine), &holder));
  EXPECT_EQ(holder, math) << "the module that holds the function";
  EXPECT_TRUE(FreeLibrary(math));
}

TEST(LoadLibraryW, RefusesWhatIsNotThere) {
  struct Case {
    const char16_t* name;
  };
  for (auto [name] : {Case{u"libno-such-library.so"}, {u"\\no\\such\\folder\\lib.so"}, {u""},
                      {nullptr}}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryW(name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  }
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(LoadLibraryW, ABareNameIsLookedUpInTheProgramsFolderFirst) {
  std::filesystem::path library;
  for (const char* candidate : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                                "/lib64/libm.so.6", "/usr/lib64/libm.so.6", "/lib/aarch64-linux-gnu/libm.so.6"})
    if (std::filesystem::exists(candidate)) {
      library = candidate;
      break;
    }
  if (library.empty())
    GTEST_SKIP() << "no libm to copy";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("kestrelon-libfolder-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder / "Program Files" / "Tr");
  std::filesystem::copy_file(library, folder / "Program Files" / "Tr" / "KV_TEST.dll");
  SetFileSystemRoot(folder.c_str());
  SetModuleFileNameForTests(u"\\Program Files\\Tr\\prog.exe");

  HMODULE math = LoadLibraryW(u"KV_TEST.dll");
  ASSERT_NE(math, nullptr) << "found beside the program";
  auto cosine = reinterpret_cast<CosFn>(GetProcAddress(math, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_TRUE(FreeLibrary(math));
  EXPECT_EQ(LoadLibraryW(u"KV_NONE.dll"), nullptr) << "neither beside the program nor on the system";

  SetModuleFileNameForTests(nullptr);
  SetFileSystemRoot(nullptr);
  std::filesystem::remove_all(folder);
}

TEST(LoadLibraryExW, ADataFileIsMappedAsItIsAndRunsNothing) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("kestrelon-datafile-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder / "Kv" / "Lang.dir");
  const std::string bytes("MZ\0\x01resources", 13);
  {
    std::ofstream out(folder / "Kv" / "Lang_ES.dll", std::ios::binary);
    out << bytes;
  }
  std::ofstream(folder / "Kv" / "Empty.dll").close();
  SetFileSystemRoot(folder.c_str());
  SetModuleFileNameForTests(u"\\Kv\\host.exe");

  // No folder: the program's own.
  HMODULE module = LoadLibraryExW(u"lang_es.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  const BYTE* image = nullptr;
  SIZE_T size = 0;
  ASSERT_TRUE(GetDataFileImage(module, &image, &size));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), size), bytes);
  EXPECT_EQ(LoadLibraryExW(u"\\KV\\Lang_ES.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE), module);
  EXPECT_EQ(GetProcAddress(module, "KV_Init"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(GetDataFileImage(module, nullptr, nullptr)) << "loaded twice";
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(GetDataFileImage(module, nullptr, nullptr));

  HMODULE empty = LoadLibraryExW(u"\\Kv\\Empty.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(GetDataFileImage(empty, &image, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(FreeLibrary(empty));

  struct Case {
    const char16_t* name;
    DWORD flags;
    DWORD error;
  };
  for (auto [name, flags, error] :
       {Case{u"Missing.dll", LOAD_LIBRARY_AS_DATAFILE, ERROR_MOD_NOT_FOUND},
        {u"\\Kv\\Lang.dir", LOAD_LIBRARY_AS_DATAFILE, ERROR_BAD_EXE_FORMAT},
        {u"..\\Kv\\Lang_ES.dll", LOAD_LIBRARY_AS_DATAFILE, ERROR_MOD_NOT_FOUND},
        {u"Lang_ES.dll", 0x8, ERROR_INVALID_PARAMETER}}) {
    EXPECT_EQ(LoadLibraryExW(name, nullptr, flags), nullptr);
    EXPECT_EQ(GetLastError(), error);
  }
  SetModuleFileNameForTests(nullptr);
  SetFileSystemRoot(nullptr);
  std::filesystem::remove_all(folder);
}

TEST(GetModuleHandleExW, TheProgramItselfIsTheNullModule) {
  HMODULE holder = reinterpret_cast<HMODULE>(1);
  static int local = 0;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                 reinterpret_cast<LPCWSTR>(&local), &holder));
  EXPECT_EQ(holder, nullptr);
  EXPECT_FALSE(GetModuleHandleExW(0, u"x", &holder)) << "only the address form";
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                  reinterpret_cast<LPCWSTR>(&local), nullptr));
}

// What a library leaves in the platform when it is unloaded: a file still
// open, an open key, test folders and arguments. Afterwards the old handles
// are refused, every setting is the default again, and each part works as
// it did at the start.
TEST(ReleasePlatformState, FreesEverythingAndStartsAfresh) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("kestrelon-release-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder / "registry");
  const auto setUp = [&] {
    SetFileSystemRoot(folder.c_str());
    SetRegistryFolder((folder / "registry").c_str());
    static const char* const kArguments[] = {"\\Kv\\host.exe", "-x"};
    SetCommandLineForTests(kArguments, 2);
    SetModuleFileNameForTests(u"\\Kv\\host.exe");
  };
  setUp();
  const DWORD openBefore = GetOpenFileHandleCount();
  HANDLE file = CreateFileW(u"\\left-open.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Kv", 0, nullptr, 0, 0, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(GetCommandLineW()), u"\\Kv\\host.exe -x");

  ReleasePlatformState();
  EXPECT_EQ(LookupPlatformObject(file), nullptr);
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetOpenFileHandleCount(), 0u) << openBefore << " open before";
  EXPECT_EQ(GetFileSystemRoot(), "/");
  EXPECT_NE(std::u16string(GetCommandLineW()), u"\\Kv\\host.exe -x");
  EXPECT_NE(RegCloseKey(key), ERROR_SUCCESS) << "the key was closed";
  EXPECT_NE(GetRegistryFilePath(), (folder / "registry" / "registry.txt").string());

  setUp();
  EXPECT_EQ(std::u16string(GetCommandLineW()), u"\\Kv\\host.exe -x");
  WCHAR path[64];
  EXPECT_EQ(GetModuleFileNameW(nullptr, path, 64), 12u);
  file = CreateFileW(u"\\left-open.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "the file closed with the release";
  EXPECT_EQ(GetOpenFileHandleCount(), 1u);
  EXPECT_TRUE(CloseHandle(file));
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Kv", 0, nullptr, 0, 0, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const DWORD value = 7;
  EXPECT_EQ(RegSetValueExW(key, u"Seven", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(folder / "registry" / "registry.txt"));

  SetModuleFileNameForTests(nullptr);
  SetCommandLineForTests(nullptr, 0);
  SetRegistryFolder(nullptr);
  SetFileSystemRoot(nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
