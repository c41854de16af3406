// Libraries loaded at run time: by name, their functions by name, and the
// module that holds an address.

#include "platform/Module.h"

#include <gtest/gtest.h>

#include "platform/Error.h"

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

}  // namespace
