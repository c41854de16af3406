#include "platform/backend/Backend.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

TEST(BackendTest, TheScreenSizeComesFromTheEnvironmentWhenItIsSound) {
  struct Case {
    const char* text;
    LONG width;
    LONG height;
  };
  const Case cases[] = {{nullptr, 240, 320}, {"480x640", 480, 640}, {"480X640", 480, 640}, {"12x640", 240, 320},
                        {"480x", 240, 320},  {"x640", 240, 320},    {"480x640px", 240, 320}, {"9999x99", 240, 320}};
  const char* before = getenv("KESTRELON_SCREEN");
  const std::string kept = before != nullptr ? before : "";
  for (const Case& c : cases) {
    if (c.text != nullptr)
      setenv("KESTRELON_SCREEN", c.text, 1);
    else
      unsetenv("KESTRELON_SCREEN");
    const SIZE size = ScreenSizeFromEnvironment();
    EXPECT_EQ(size.cx, c.width) << (c.text ? c.text : "(none)");
    EXPECT_EQ(size.cy, c.height) << (c.text ? c.text : "(none)");
  }
  if (before != nullptr)
    setenv("KESTRELON_SCREEN", kept.c_str(), 1);
  else
    unsetenv("KESTRELON_SCREEN");
}

}  // namespace
