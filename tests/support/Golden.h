// Exact comparison of a surface with a golden PNG.
//
// KESTRELON_UPDATE_GOLDENS=1 writes the surface as the new golden instead.
// On a mismatch the test fails with the number of changed pixels, and two
// files are written beside the test's working folder: <name>.actual.png
// and <name>.diff.png (changed pixels red, the rest dimmed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/headless/Png.h"
#include "platform/gdi/Surface.h"

inline ::testing::AssertionResult MatchesGolden(const CSurface& actual, const std::string& goldenPath) {
  const char* update = getenv("KESTRELON_UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    if (!WritePng(actual, goldenPath))
      return ::testing::AssertionFailure() << "cannot write " << goldenPath;
    return ::testing::AssertionSuccess() << "rewrote " << goldenPath;
  }
  const size_t slash = goldenPath.find_last_of('/');
  std::string name = slash == std::string::npos ? goldenPath : goldenPath.substr(slash + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
    name.resize(name.size() - 4);
  CSurface golden;
  if (!ReadPng(goldenPath, golden)) {
    WritePng(actual, name + ".actual.png");
    return ::testing::AssertionFailure() << "no golden " << goldenPath << " (KESTRELON_UPDATE_GOLDENS=1 makes it; "
                                         << name << ".actual.png written)";
  }
  if (golden.Width() != actual.Width() || golden.Height() != actual.Height()) {
    WritePng(actual, name + ".actual.png");
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << " against "
                                         << golden.Width() << "x" << golden.Height() << " of " << goldenPath;
  }
  CSurface diff(actual.Width(), actual.Height(), 0);
  long changed = 0;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const uint32_t a = actual.Pixel(x, y);
      if (a != golden.Pixel(x, y)) {
        ++changed;
        diff.SetPixel(x, y, 0x00FF0000);
      } else {
        diff.SetPixel(x, y, (a >> 2) & 0x003F3F3F);
      }
    }
  if (changed == 0)
    return ::testing::AssertionSuccess();
  WritePng(actual, name + ".actual.png");
  WritePng(diff, name + ".diff.png");
  return ::testing::AssertionFailure() << changed << " pixels differ from " << goldenPath << " (see " << name
                                       << ".diff.png)";
}
