// The shared library, loaded by its file name as a host loads it.

#include <gtest/gtest.h>

#include <string>

#include "engine/api/kestrelon.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace {

std::u16string LibraryFile() { return Utf8ToUtf16(KESTRELON_LIBRARY_FILE); }

TEST(Library, ExportsTheSixNamesAndNoOther) {
  HMODULE library = LoadLibraryW(LibraryFile().c_str());
  ASSERT_NE(library, nullptr) << KESTRELON_LIBRARY_FILE;
  for (const char* name : {"CreateMTobject", "KV_Init", "KV_Translate", "KV_SetLangPair",
                           "KV_Free", "KV_GetUnknownWords"})
    EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
  for (const char* name : {"DllMain", "_Z7DllMainPvjS_", "_Z14BuildApiCachesR10CApiEngine",
                           "_Z13FreeApiCachesv", "HeapAlloc", "_Z9HeapAllocPvjm"})
    EXPECT_EQ(GetProcAddress(library, name), nullptr) << name;
  EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
