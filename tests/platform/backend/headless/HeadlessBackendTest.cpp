#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

TEST(CHeadlessBackend, ATurnedScreenComposesAtItsNewSize) {
  CHeadlessScreen screen(SIZE{240, 320});
  CHeadlessBackend& backend = screen.Backend();
  backend.SetScreenSize(SIZE{320, 240});
  EXPECT_EQ(backend.ScreenSize().cx, 320);
  EXPECT_EQ(backend.ScreenSize().cy, 240);
  const CSurface shot = backend.Composite();
  EXPECT_EQ(shot.Width(), 320);
  EXPECT_EQ(shot.Height(), 240);
  // Outside the turned screen a pixel query answers CLR_INVALID.
  EXPECT_NE(backend.ScreenPixel(300, 10), 0xFFFFFFFFu);
  EXPECT_EQ(backend.ScreenPixel(10, 300), 0xFFFFFFFFu);
}
