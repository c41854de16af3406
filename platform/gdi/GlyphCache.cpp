#include "platform/gdi/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

#include "platform/PathNames.h"
#include "platform/gdi/FaceTable.h"

namespace {

constexpr int kSmallestPixelSize = 1;
constexpr int kLargestPixelSize = 1000;
constexpr int kDefaultPixelSize = 12;
// Hinted outlines, grey coverage: the one rendering setting.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

int Scale(long value, int pixelSize, int unitsPerEm) {
  const long long scaled = static_cast<long long>(value) * pixelSize;
  // Round half away from zero.
  return static_cast<int>(scaled >= 0 ? (scaled + unitsPerEm / 2) / unitsPerEm : -((-scaled + unitsPerEm / 2) / unitsPerEm));
}

FT_Library Library(void* library) { return static_cast<FT_Library>(library); }
FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

// The ascent and descent the cell is made of, in font units.
void CellUnits(FT_Face face, long& ascent, long& descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->ascender;
    descent = -face->descender;
  }
}

}  // namespace

CGlyphCache& CGlyphCache::Instance() {
  static CGlyphCache cache;
  return cache;
}

CGlyphCache::CGlyphCache() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0)
    m_library = library;
}

CGlyphCache::~CGlyphCache() {
  m_fonts.clear();
  if (m_library)
    FT_Done_FreeType(Library(m_library));
}

CRealizedFont* CGlyphCache::Realize(const LOGFONTW& description) {
  if (!m_library)
    return nullptr;
  const std::u16string faceName(description.lfFaceName,
                                std::find(description.lfFaceName, description.lfFaceName + LF_FACESIZE, u'\0'));
  const SFaceEntry entry = CFaceTable::Instance().Resolve(faceName);
  const bool bold = description.lfWeight >= FW_SEMIBOLD;
  const std::string& file = bold && !entry.boldFile.empty() ? entry.boldFile : entry.regularFile;
  const bool syntheticBold = bold && entry.boldFile.empty();
  // The size key first: the pixel size depends on the file for cell heights.
  const std::string key = file + '\n' + std::to_string(description.lfHeight) + (syntheticBold ? "b" : "");
  if (auto found = m_fonts.find(key); found != m_fonts.end())
    return found->second.get();

  FT_Face face = nullptr;
  if (FT_New_Face(Library(m_library), file.c_str(), 0, &face) != 0)
    return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  int pixelSize = kDefaultPixelSize;
  if (description.lfHeight < 0) {
    pixelSize = -description.lfHeight;
  } else if (description.lfHeight > 0) {
    long ascent = 0;
    long descent = 0;
    CellUnits(face, ascent, descent);
    pixelSize = ascent + descent > 0 ? Scale(face->units_per_EM, description.lfHeight, static_cast<int>(ascent + descent))
                                     : description.lfHeight;
  }
  pixelSize = std::clamp(pixelSize, kSmallestPixelSize, kLargestPixelSize);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  const int weight = bold ? FW_BOLD : FW_NORMAL;
  auto font = std::make_unique<CRealizedFont>(face, pixelSize, syntheticBold, weight, file);
  CRealizedFont* result = font.get();
  m_fonts.emplace(key, std::move(font));
  return result;
}

size_t CGlyphCache::Bytes() const {
  size_t bytes = 0;
  for (const auto& [key, font] : m_fonts)
    bytes += font->Bytes() + key.size();
  return bytes;
}

void CGlyphCache::Clear() { m_fonts.clear(); }

void CGlyphCache::Forget(const std::string& file) {
  std::erase_if(m_fonts, [&](const auto& item) { return item.second->File() == file; });
}

CRealizedFont::CRealizedFont(void* handle, int pixelSize, bool syntheticBold, int weight, std::string file)
    : m_face(handle), m_syntheticBold(syntheticBold), m_file(std::move(file)) {
  m_bytes = sizeof(*this) + m_file.size();
  FT_Face face = Face(m_face);
  const int units = face->units_per_EM;
  long ascent = 0;
  long descent = 0;
  CellUnits(face, ascent, descent);
  SFontMetrics& m = m_metrics;
  m.pixelSize = pixelSize;
  m.ascent = Scale(ascent, pixelSize, units);
  m.descent = Scale(descent, pixelSize, units);
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - pixelSize);
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (hhea) {
    const long gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
    m.externalLeading = std::max(0, Scale(gap, pixelSize, units));
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  m.aveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, pixelSize, units) : 0;
  if (m.aveCharWidth == 0)
    m.aveCharWidth = Glyph(U'x').advance;
  m.maxCharWidth = Scale(face->bbox.xMax - face->bbox.xMin, pixelSize, units);
  m.underlineOffset = std::max(1, Scale(-face->underline_position, pixelSize, units));
  m.underlineThickness = std::max(1, Scale(face->underline_thickness, pixelSize, units));
  m.strikeoutOffset = os2 && os2->yStrikeoutPosition > 0 ? Scale(os2->yStrikeoutPosition, pixelSize, units)
                                                         : m.ascent / 3;
  m.weight = weight;
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
}

CRealizedFont::~CRealizedFont() { FT_Done_Face(Face(m_face)); }

const SGlyph& CRealizedFont::Glyph(char32_t code) {
  SGlyph* slot = nullptr;
  if (code < 128) {
    if (m_asciiLoaded[code])
      return m_ascii[code];
    slot = &m_ascii[code];
    m_asciiLoaded[code] = true;
  } else {
    if (auto found = m_glyphs.find(code); found != m_glyphs.end())
      return found->second;
    slot = &m_glyphs[code];
    m_bytes += sizeof(SGlyph) + sizeof(char32_t) + 2 * sizeof(void*);
  }
  FT_Face face = Face(m_face);
  SGlyph& glyph = *slot;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0)
    return glyph;
  if (m_syntheticBold)
    FT_GlyphSlot_Embolden(face->glyph);
  glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return glyph;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    return glyph;
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch
                                                 : bitmap.buffer + static_cast<ptrdiff_t>(glyph.height - 1 - y) * -bitmap.pitch;
    std::memcpy(glyph.coverage.data() + static_cast<size_t>(y) * glyph.width, row, static_cast<size_t>(glyph.width));
  }
  m_bytes += glyph.coverage.capacity();
  return glyph;
}

std::u16string CRealizedFont::FamilyName() const {
  const char* name = Face(m_face)->family_name;
  return name ? Utf8ToUtf16(name) : std::u16string();
}

std::u16string ReadFontFamily(const std::string& file) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return {};
  std::u16string family;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
    if (FT_IS_SCALABLE(face) && face->family_name)
      family = Utf8ToUtf16(face->family_name);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return family;
}
