// A host that unloads the engine library and loads it again: each load
// starts the engine from the tiny data set beside this program, translates
// and is freed, and the library is really gone after each FreeLibrary. The
// sanitizer build checks at the end of the program that the unloads freed
// everything that the engine and its platform layer made.

#include <gtest/gtest.h>

#include <string>

#include "engine/api/kestrelon.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace {

template <typename Fn>
Fn Bind(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(library, name));
}

std::u16string TranslatedOnce(KV_TranslateFn translate, KV_FreeFn release,
                              const std::u16string& text) {
  char16_t* result = nullptr;
  int32_t length = -1;
  const int32_t code =
      translate(text.c_str(), static_cast<int32_t>(text.size()), &result, &length);
  std::u16string out = code == 0 && result != nullptr && length >= 1
                           ? std::u16string(result, static_cast<size_t>(length - 1))
                           : u"(failed)";
  release();
  return out;
}

TEST(LibraryReload, StartsTranslatesAndUnloadsTwice) {
  const std::u16string file = Utf8ToUtf16(KESTRELON_LIBRARY_FILE);
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    HMODULE library = LoadLibraryW(file.c_str());
    ASSERT_NE(library, nullptr) << KESTRELON_LIBRARY_FILE;
    auto init = Bind<KV_InitFn>(library, "KV_Init");
    auto setLangPair = Bind<KV_SetLangPairFn>(library, "KV_SetLangPair");
    auto translate = Bind<KV_TranslateFn>(library, "KV_Translate");
    auto release = Bind<KV_FreeFn>(library, "KV_Free");
    ASSERT_TRUE(init != nullptr && setLangPair != nullptr && translate != nullptr &&
                release != nullptr);
    ASSERT_EQ(init(nullptr), 1) << "the engine starts from the DATA beside the program";
    EXPECT_EQ(TranslatedOnce(translate, release, u"The white house. The house."),
              u"La casa blanca. La casa.");
    ASSERT_EQ(setLangPair(1), 0);
    EXPECT_EQ(TranslatedOnce(translate, release, u"la casa blanca"), u"the white house");
    // A result left for the unload to free.
    char16_t* result = nullptr;
    int32_t length = 0;
    EXPECT_EQ(translate(u"la casa", 7, &result, &length), 0);

    ASSERT_TRUE(FreeLibrary(library));
    HMODULE holder = nullptr;
    EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                        GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                    reinterpret_cast<LPCWSTR>(init), &holder))
        << "the library is unloaded";
  }
}

}  // namespace
