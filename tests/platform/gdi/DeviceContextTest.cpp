#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestSupport.h"

class DeviceContextTest : public GdiTest {};

TEST_F(DeviceContextTest, RestoreBringsBackEverySavedSetting) {
  CSurfaceWithDC target(4, 4);
  HDC dc = target.dc();
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SelectObject(dc, font);
  SetTextColor(dc, RGB(9, 9, 9));
  SetBkColor(dc, RGB(8, 8, 8));
  SetBkMode(dc, TRANSPARENT);
  SetWindowOrgEx(dc, 5, 6, nullptr);
  EXPECT_EQ(SaveDC(dc), 2);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SetTextColor(dc, RGB(7, 7, 7));
  // Objects held by a saved state cannot be deleted.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  POINT origin{1, 1};
  EXPECT_TRUE(GetWindowOrgEx(dc, &origin));
  EXPECT_EQ(origin.x, 0);
  EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
}

TEST_F(DeviceContextTest, SelectedObjectsAreNotDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_NE(oldBitmap, nullptr);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(bitmap));
  // A bitmap goes into one memory context at a time.
  HDC second = CreateCompatibleDC(dc);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  DeleteDC(second);
  EXPECT_EQ(SelectObject(dc, oldBrush), brush);
  EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(brush));  // stale now
  // Stock objects stay whatever is asked.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(DeviceContextTest, HandlesOfTheWrongKindFail) {
  CSurfaceWithDC target(2, 2);
  HBRUSH brush = CreateSolidBrush(0);
  HDC notDc = reinterpret_cast<HDC>(brush);
  RECT r{0, 0, 1, 1};
  EXPECT_EQ(FillRect(notDc, &r, brush), 0);
  EXPECT_EQ(SetTextColor(notDc, 0), CLR_INVALID);
  EXPECT_EQ(SaveDC(notDc), 0);
  EXPECT_EQ(SelectObject(notDc, brush), nullptr);
  EXPECT_EQ(SelectObject(target.dc(), reinterpret_cast<HGDIOBJ>(target.dc())), nullptr);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(target.dc())));
  EXPECT_FALSE(DeleteDC(target.dc()));  // a window's context goes back to the window layer
  EXPECT_FALSE(DeleteDC(notDc));
  EXPECT_EQ(GetDeviceCaps(notDc, LOGPIXELSY), 0);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(target.dc())), OBJ_DC);
  EXPECT_EQ(SetBkMode(target.dc(), 7), 0);
  DeleteObject(brush);
  EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST_F(DeviceContextTest, DeviceCapsFollowTheDisplayAndTheSurface) {
  CSurfaceWithDC target(2, 2);
  EXPECT_EQ(GetDeviceCaps(target.dc(), LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(target.dc(), BITSPIXEL), 32);
  HDC memory = CreateCompatibleDC(target.dc());
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);  // the default bitmap
  // A memory context's compatible bitmap has the format of its own bitmap.
  HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4);
  HBITMAP colour = CreateCompatibleBitmap(target.dc(), 4, 4);
  BITMAP info{};
  GetObjectW(mono, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  GetObjectW(colour, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(CreateCompatibleBitmap(target.dc(), -1, 4), nullptr);
  HBITMAP empty = CreateCompatibleBitmap(target.dc(), 0, 0);
  GetObjectW(empty, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  SetDisplayMetrics(480, 640, 2);
  EXPECT_EQ(GetDeviceCaps(target.dc(), LOGPIXELSY), 192);
  EXPECT_EQ(GetDeviceCaps(target.dc(), HORZRES), 480);
  LOGFONTW system{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  EXPECT_EQ(system.lfHeight, -24);
  SetDisplayMetrics(240, 320, 1);
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  EXPECT_EQ(system.lfHeight, -12);
  for (HBITMAP b : {mono, colour, empty})
    DeleteObject(b);
  DeleteDC(memory);
}

TEST_F(DeviceContextTest, OriginsMoveDrawing) {
  CSurface surface(10, 10, 0);
  // The context's own origin, then the window and viewport origins.
  HDC dc = CreateSurfaceDC(&surface, POINT{3, 2}, RECT{0, 0, 10, 10});
  SetWindowOrgEx(dc, 1, 1, nullptr);
  SetViewportOrgEx(dc, 2, 0, nullptr);
  OffsetWindowOrgEx(dc, 0, -1, nullptr);
  RECT r{0, 0, 2, 1};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(SameRect(InkBounds(surface, 0), RECT{4, 2, 6, 3}));
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 2);
  DeleteSurfaceDC(dc);
}

TEST_F(DeviceContextTest, LineModesCombineWithTheDestination) {
  CSurfaceWithDC target(3, 1, 0x00FF00);
  EXPECT_EQ(SetROP2(target.dc(), R2_XORPEN), R2_COPYPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0));
  HGDIOBJ old = SelectObject(target.dc(), pen);
  MoveToEx(target.dc(), 0, 0, nullptr);
  LineTo(target.dc(), 2, 0);
  EXPECT_EQ(target.At(0, 0), 0xFF0000u);
  SetROP2(target.dc(), R2_NOT);
  MoveToEx(target.dc(), 1, 0, nullptr);
  LineTo(target.dc(), 3, 0);
  EXPECT_EQ(target.At(1, 0), 0x00FFFFu);
  EXPECT_EQ(target.At(2, 0), 0xFF00FFu);
  SelectObject(target.dc(), old);
  DeleteObject(pen);
}
