#include "platform/gdi/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/gdi/GlyphCache.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

// A font selected into a memory context for the length of a test.
class CFontDC {
public:
  explicit CFontDC(HFONT font) : m_dc(CreateCompatibleDC(nullptr)), m_font(font) {
    m_old = SelectObject(m_dc, font);
  }
  CFontDC(int height, LONG weight, const char16_t* face, BYTE underline = 0)
      : CFontDC(CreateFontW(height, 0, 0, 0, weight, 0, underline, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                            face)) {}
  ~CFontDC() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
    DeleteDC(m_dc);
  }
  CFontDC(const CFontDC&) = delete;
  CFontDC& operator=(const CFontDC&) = delete;
  HDC dc() const { return m_dc; }
  HFONT font() const { return m_font; }
  TEXTMETRICW Metrics() const {
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(m_dc, &metrics));
    return metrics;
  }
  SIZE Extent(const std::u16string& text) const {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &size));
    return size;
  }

private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
};

int CountFaces(HDC dc, LPCWSTR family, std::vector<std::u16string>* faces = nullptr) {
  struct SData {
    int count = 0;
    std::vector<std::u16string>* faces;
  } data{0, faces};
  EnumFontFamiliesW(
      dc, family,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) {
        auto* d = reinterpret_cast<SData*>(param);
        ++d->count;
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);
        if (d->faces)
          d->faces->push_back(font->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&data));
  return data.count;
}

}  // namespace

class TextTest : public GdiTest {};

TEST_F(TextTest, TranslateInDejaVuSansMeasuresAsNumbers) {
  struct Case {
    int height;
    LONG tmHeight, ascent, descent, internalLeading, aveCharWidth, extent;
  };
  for (const Case c : {Case{-14, 16, 13, 3, 2, 7, 67}, Case{-28, 33, 26, 7, 5, 14, 132}}) {
    CFontDC font(c.height, FW_NORMAL, u"Tahoma");
    const TEXTMETRICW m = font.Metrics();
    EXPECT_EQ(m.tmHeight, c.tmHeight) << c.height;
    EXPECT_EQ(m.tmAscent, c.ascent) << c.height;
    EXPECT_EQ(m.tmDescent, c.descent) << c.height;
    EXPECT_EQ(m.tmInternalLeading, c.internalLeading) << c.height;
    EXPECT_EQ(m.tmAveCharWidth, c.aveCharWidth) << c.height;
    EXPECT_EQ(m.tmWeight, FW_NORMAL);
    const SIZE size = font.Extent(u"Translate");
    EXPECT_EQ(size.cx, c.extent) << c.height;
    EXPECT_EQ(size.cy, c.tmHeight) << c.height;
    // Widths add up, however the text is cut.
    int widths[9] = {};
    EXPECT_TRUE(GetCharWidth32W(font.dc(), u'T', u'T', widths));
    EXPECT_EQ(widths[0] + font.Extent(u"ranslate").cx, size.cx);
  }
  // A positive height is the cell height.
  CFontDC cell(16, FW_NORMAL, u"Tahoma");
  EXPECT_EQ(cell.Metrics().tmHeight, 16);
  EXPECT_EQ(cell.Metrics().tmInternalLeading, 2);
}

TEST_F(TextTest, FaceTableNamesItsFiles) {
  EXPECT_EQ(CFaceTable::Instance().MissingFiles(), "");
  struct Case {
    const char16_t* face;
    const char* file;
    const char16_t* family;
  };
  const Case cases[] = {
      {u"Tahoma", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", u"DejaVu Sans"},
      {u"system", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", u"DejaVu Sans"},
      {u"MS Shell Dlg", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", u"DejaVu Sans"},
      {u"MS Sans Serif", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", u"Liberation Sans"},
      {u"Arial", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", u"Liberation Sans"},
      {u"Courier New", "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", u"Liberation Mono"},
      {u"SILDoulosUnicodeIPA", "/usr/share/fonts/truetype/doulos/DoulosSIL-Regular.ttf", u"Doulos SIL"},
      {u"No Such Face", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", u"DejaVu Sans"},
  };
  for (const Case& c : cases) {
    const SFaceEntry entry = CFaceTable::Instance().Resolve(c.face);
    EXPECT_EQ(entry.regularFile, c.file);
    EXPECT_EQ(entry.family, c.family);
    EXPECT_EQ(ReadFontFamily(entry.regularFile), c.family);  // the file says so itself
  }
  // An unknown face is drawn and measured as DejaVu Sans.
  CFontDC unknown(-14, FW_NORMAL, u"No Such Face");
  EXPECT_EQ(unknown.Extent(u"Translate").cx, 67);
}

TEST_F(TextTest, EveryFaceOfTheTableAtHeight14) {
  struct Case {
    const char16_t* face;
    LONG tmHeight, ascent, descent, internalLeading, aveCharWidth, translate;
  };
  const Case cases[] = {
      {u"Tahoma", 16, 13, 3, 2, 7, 67},        {u"System", 16, 13, 3, 2, 7, 67},
      {u"MS Shell Dlg", 16, 13, 3, 2, 7, 67},  {u"MS Sans Serif", 16, 13, 3, 2, 8, 60},
      {u"Arial", 16, 13, 3, 2, 8, 60},         {u"Courier New", 16, 12, 4, 2, 8, 72},
      {u"SILDoulosUnicodeIPA", 22, 16, 6, 8, 7, 52},
  };
  for (const Case& c : cases) {
    CFontDC font(-14, FW_NORMAL, c.face);
    const TEXTMETRICW m = font.Metrics();
    const std::string face(c.face, c.face + std::char_traits<char16_t>::length(c.face));
    EXPECT_EQ(m.tmHeight, c.tmHeight) << face;
    EXPECT_EQ(m.tmAscent, c.ascent) << face;
    EXPECT_EQ(m.tmDescent, c.descent) << face;
    EXPECT_EQ(m.tmInternalLeading, c.internalLeading) << face;
    EXPECT_EQ(m.tmAveCharWidth, c.aveCharWidth) << face;
    EXPECT_EQ(font.Extent(u"Translate").cx, c.translate) << face;
  }
}

TEST_F(TextTest, UnderlineSitsBelowTheBaseline) {
  CFontDC font(-14, FW_NORMAL, u"Tahoma", 1);
  const TEXTMETRICW m = font.Metrics();
  EXPECT_EQ(m.tmUnderlined, 1);
  HBITMAP bitmap = CreateBitmap(80, 20, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(font.dc(), bitmap);
  EXPECT_TRUE(TextOutW(font.dc(), 0, 0, u"Translate", 9));
  // The one row that is black from the first to the last pixel of the text.
  std::vector<int> fullRows;
  for (int y = 0; y < 20; ++y) {
    bool full = true;
    for (int x = 0; x < 67 && full; ++x)
      full = GetPixel(font.dc(), x, y) == RGB(0, 0, 0);
    if (full)
      fullRows.push_back(y);
  }
  EXPECT_EQ(fullRows, std::vector<int>{14});  // baseline 13, one row below
  EXPECT_EQ(GetPixel(font.dc(), 67, 15), RGB(0xFF, 0xFF, 0xFF));
  SelectObject(font.dc(), old);
  DeleteObject(bitmap);
}

TEST_F(TextTest, BoldCopyOfTheSystemFont) {
  LOGFONTW system{};
  ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system), static_cast<int>(sizeof system));
  EXPECT_EQ(std::u16string(system.lfFaceName), u"System");
  EXPECT_EQ(system.lfHeight, -12);
  system.lfWeight = FW_BOLD;
  CFontDC bold(CreateFontIndirectW(&system));
  LOGFONTW copy{};
  GetObjectW(bold.font(), sizeof copy, &copy);
  EXPECT_EQ(copy.lfWeight, FW_BOLD);
  EXPECT_EQ(copy.lfHeight, -12);
  EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
  HDC plain = CreateCompatibleDC(nullptr);
  SIZE regular{};
  GetTextExtentPoint32W(plain, u"Translate", 9, &regular);
  EXPECT_GT(bold.Extent(u"Translate").cx, regular.cx);
  EXPECT_EQ(bold.Extent(u"Translate").cy, regular.cy);
  // The dialog base units come from the system font.
  EXPECT_EQ(LOWORD(static_cast<DWORD>(GetDialogBaseUnits())), 7);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(GetDialogBaseUnits())), 14);
  WCHAR face[LF_FACESIZE] = {};
  EXPECT_EQ(GetTextFaceW(plain, LF_FACESIZE, face), 7);
  EXPECT_EQ(std::u16string(face), u"System");
  DeleteDC(plain);
}

TEST_F(TextTest, OpaqueOutputFillsAndTransparentLeavesTheBackground) {
  CSurfaceWithDC target(40, 20, 0x123456);
  SetBkColor(target.dc(), RGB(0xFF, 0xFF, 0xE1));
  RECT r{2, 3, 12, 9};
  // An opaque output of no characters is a fill.
  EXPECT_TRUE(ExtTextOutW(target.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_TRUE(SameRect(InkBounds(target.surface(), 0x123456), r));
  EXPECT_EQ(target.At(2, 3), 0xFFFFE1u);
  CSurfaceWithDC transparent(40, 20, 0x123456);
  SetBkMode(transparent.dc(), TRANSPARENT);
  TextOutW(transparent.dc(), 0, 0, u"x", 1);
  EXPECT_EQ(transparent.At(0, 0), 0x123456u);
  CSurfaceWithDC opaque(40, 20, 0x123456);
  TextOutW(opaque.dc(), 0, 0, u"x", 1);
  EXPECT_EQ(opaque.At(0, 0), 0xFFFFFFu);  // the cell takes the background colour
  // Clipped to the rectangle.
  CSurfaceWithDC clipped(40, 20, 0x123456);
  SetBkMode(clipped.dc(), TRANSPARENT);
  RECT cut{0, 0, 5, 20};
  ExtTextOutW(clipped.dc(), 0, 0, ETO_CLIPPED, &cut, u"MMMM", 4, nullptr);
  EXPECT_LE(InkBounds(clipped.surface(), 0x123456).right, 5);
}

TEST_F(TextTest, ExtentsOfPrefixesAndFit) {
  CFontDC font(-14, FW_NORMAL, u"Tahoma");
  int fit = 0;
  int extents[9] = {};
  SIZE size{};
  EXPECT_TRUE(GetTextExtentExPointW(font.dc(), u"Translate", 9, 30, &fit, extents, &size));
  EXPECT_EQ(size.cx, 67);
  EXPECT_EQ(extents[8], 67);
  EXPECT_LE(extents[fit - 1], 30);
  EXPECT_GT(extents[fit], 30);
  EXPECT_FALSE(GetTextExtentPoint32W(font.dc(), u"x", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(reinterpret_cast<HDC>(font.font()), u"x", 1, &size));
}

TEST_F(TextTest, EnumerationWalksTheFaceTable) {
  HDC dc = CreateCompatibleDC(nullptr);
  std::vector<std::u16string> faces;
  EXPECT_EQ(CountFaces(dc, nullptr, &faces), 7);
  EXPECT_EQ(faces, (std::vector<std::u16string>{u"Tahoma", u"System", u"MS Shell Dlg", u"MS Sans Serif", u"Arial",
                                                u"Courier New", u"SILDoulosUnicodeIPA"}));
  EXPECT_EQ(CountFaces(dc, u"tahoma"), 2);  // regular and bold
  EXPECT_EQ(CountFaces(dc, u"SILDoulosUnicodeIPA"), 1);
  EXPECT_EQ(CountFaces(dc, u"No Such Face"), 0);
  // A callback that answers 0 stops the walk.
  int calls = 0;
  EXPECT_EQ(EnumFontsW(
                dc, nullptr,
                [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) {
                  ++*reinterpret_cast<int*>(param);
                  return 0;
                },
                reinterpret_cast<LPARAM>(&calls)),
            0);
  EXPECT_EQ(calls, 1);
  DeleteDC(dc);
}

TEST_F(TextTest, AddedFontsJoinTheTableUnderTheirFamily) {
  HDC dc = CreateCompatibleDC(nullptr);
  const char16_t* path = u"\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansMono.ttf";
  EXPECT_EQ(AddFontResourceW(path), 1);
  EXPECT_EQ(CountFaces(dc, u"DejaVu Sans Mono"), 1);
  {
    CFontDC mono(-14, FW_NORMAL, u"DejaVu Sans Mono");
    EXPECT_EQ(mono.Extent(u"iiii").cx, mono.Extent(u"MMMM").cx);
    EXPECT_EQ(mono.Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  }
  EXPECT_TRUE(RemoveFontResourceW(path));
  EXPECT_FALSE(RemoveFontResourceW(path));
  EXPECT_EQ(CountFaces(dc, u"DejaVu Sans Mono"), 0);
  // Files that FreeType cannot read are not added.
  const std::string junk = ::testing::TempDir() + "not-a-font.ttf";
  std::ofstream(junk) << "not a font";
  std::u16string junkPath;
  for (char ch : junk)
    junkPath.push_back(ch == '/' ? u'\\' : static_cast<char16_t>(ch));
  EXPECT_EQ(AddFontResourceW(junkPath.c_str()), 0);
  EXPECT_EQ(AddFontResourceW(u"\\no\\such\\font.ttf"), 0);
  EXPECT_EQ(CountFaces(dc, nullptr), 7);
  DeleteDC(dc);
}
