// The drawing layer: a full repaint of the logical screen with twenty lines
// of text at 240 x 320 and 480 x 640, small copying blits, and the glyph
// cache's size for two faces at two heights.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GlyphCache.h"

namespace {

const char16_t* const kLines[] = {
    u"The white houses are big.", u"Las casas blancas son grandes.", u"Translate the selected text",
    u"Diccionario: 32.000 entradas", u"Options  Tools  Help  Edit", u"¿Dónde está la estación?",
};

void Repaint(HDC dc, int scale, HFONT font) {
  RECT all{0, 0, 240 * scale, 320 * scale};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  RECT bar{0, 0, 240 * scale, 26 * scale};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &bar, EDGE_RAISED, BF_BOTTOM);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (int line = 0; line < 20; ++line) {
    const char16_t* text = kLines[line % 6];
    TextOutW(dc, 4 * scale, (28 + line * 14) * scale, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
  }
  MoveToEx(dc, 0, 310 * scale, nullptr);
  LineTo(dc, 240 * scale, 310 * scale);
  SelectObject(dc, old);
}

void BM_FullRepaint(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  CSurface screen(240 * scale, 320 * scale);
  HDC dc = CreateSurfaceDC(&screen, POINT{0, 0}, RECT{0, 0, screen.Width(), screen.Height()});
  HFONT font = CreateFontW(-12 * scale, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, 0, u"Tahoma");
  Repaint(dc, scale, font);  // glyphs cached, as after the first paint
  for (auto _ : state) {
    Repaint(dc, scale, font);
    benchmark::DoNotOptimize(screen.Row(0));
  }
  DeleteObject(font);
  DeleteSurfaceDC(dc);
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TenThousandSmallBlits(benchmark::State& state) {
  CSurface screen(240, 320);
  HDC dc = CreateSurfaceDC(&screen, POINT{0, 0}, RECT{0, 0, 240, 320});
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i)
      BitBlt(dc, (i * 7) % 224, (i * 13) % 304, 16, 16, memory, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(screen.Row(0));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DeleteSurfaceDC(dc);
}
BENCHMARK(BM_TenThousandSmallBlits)->Unit(benchmark::kMillisecond);

void BM_GlyphCacheTwoFacesTwoHeights(benchmark::State& state) {
  std::u16string text;
  for (char16_t c = 0x20; c < 0x7F; ++c)
    text.push_back(c);
  for (char16_t c = 0xC0; c <= 0xFF; ++c)
    text.push_back(c);
  size_t bytes = 0;
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> guard(CGlyphCache::Instance().Lock());
      CGlyphCache::Instance().Clear();
    }
    HDC dc = CreateCompatibleDC(nullptr);
    for (const char16_t* face : {u"Tahoma", u"Courier New"})
      for (int height : {-14, -28}) {
        HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, ANTIALIASED_QUALITY, 0, face);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        TextOutW(dc, 0, 0, text.data(), static_cast<int>(text.size()));
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        SelectObject(dc, old);
        DeleteObject(font);
      }
    DeleteDC(dc);
    std::lock_guard<std::mutex> guard(CGlyphCache::Instance().Lock());
    bytes = CGlyphCache::Instance().Bytes();
  }
  state.counters["cache_bytes"] = static_cast<double>(bytes);
  state.counters["glyphs"] = static_cast<double>(4 * text.size());
}
BENCHMARK(BM_GlyphCacheTwoFacesTwoHeights)->Unit(benchmark::kMillisecond);

}  // namespace
