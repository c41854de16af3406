// Realised fonts and their glyphs: FreeType faces at a pixel size, hinted
// and rendered in 8-bit grey with fixed settings, so that the same font
// files give the same pixels on every run. Advances are whole pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/Font.h"

struct SGlyph {
  int left = 0;     // from the pen position to the bitmap's left column
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int advance = 0;  // pixels
  std::vector<uint8_t> coverage;  // width x height, 0..255
};

struct SFontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlineOffset = 0;     // rows below the baseline
  int underlineThickness = 1;
  int strikeoutOffset = 0;     // rows above the baseline
  int weight = FW_NORMAL;
  bool fixedPitch = false;
  int pixelSize = 0;           // em height
};

class CRealizedFont;

class CGlyphCache {
public:
  static CGlyphCache& Instance();
  // Every text call holds this while it uses realised fonts.
  std::mutex& Lock() { return m_lock; }
  // The realised form of a logical font (lock held); null when no font
  // file could be read.
  CRealizedFont* Realize(const LOGFONTW& description);
  // Bytes held by realised fonts and their glyphs (lock held).
  size_t Bytes() const;
  // Drops every realised font (lock held), or those of one file.
  void Clear();
  void Forget(const std::string& file);

private:
  CGlyphCache();
  ~CGlyphCache();
  std::mutex m_lock;
  void* m_library = nullptr;
  std::unordered_map<std::string, std::unique_ptr<CRealizedFont>> m_fonts;
};

class CRealizedFont {
public:
  CRealizedFont(void* face, int pixelSize, bool syntheticBold, int weight, std::string file);
  ~CRealizedFont();
  CRealizedFont(const CRealizedFont&) = delete;
  CRealizedFont& operator=(const CRealizedFont&) = delete;

  const SFontMetrics& Metrics() const { return m_metrics; }
  const SGlyph& Glyph(char32_t code);
  int Advance(char32_t code) { return Glyph(code).advance; }
  size_t Bytes() const { return m_bytes; }
  const std::string& File() const { return m_file; }
  std::u16string FamilyName() const;

private:
  void* m_face;
  bool m_syntheticBold;
  std::string m_file;
  SFontMetrics m_metrics;
  std::unordered_map<char32_t, SGlyph> m_glyphs;
  SGlyph m_ascii[128];
  bool m_asciiLoaded[128] = {};
  size_t m_bytes = 0;
};

// Reads the family name of a font file; empty when FreeType cannot read it.
std::u16string ReadFontFamily(const std::string& file);
