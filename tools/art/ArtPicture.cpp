#include "tools/art/ArtPicture.h"

#include <sstream>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

bool ParseHex(const std::string& text, uint32_t& value) {
  if (text.size() != 6)
    return false;
  value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

bool StartsWithWord(const std::string& line, const char* word) {
  const std::string w(word);
  return line.compare(0, w.size(), w) == 0 && line.size() > w.size() && line[w.size()] == ' ';
}

}  // namespace

int CArtPicture::PaletteIndex(char symbol) const {
  for (size_t i = 0; i < m_colours.size(); ++i)
    if (m_colours[i].symbol == symbol)
      return static_cast<int>(i);
  return -1;
}

bool CArtPicture::Parse(const std::string& text, std::string& error) {
  *this = CArtPicture();
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool inRows = false;  // a frame has rows and no blank line ended it yet
  auto fail = [&](const std::string& message) {
    error = "line " + std::to_string(lineNumber) + ": " + message;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (m_frames.empty() && line.compare(0, 2, "//") == 0)
      continue;
    if (line.empty()) {
      inRows = false;
      continue;
    }
    if (m_frames.empty() || !inRows) {
      std::istringstream words(line);
      std::string word;
      words >> word;
      if (m_frames.empty() && StartsWithWord(line, "depth")) {
        words >> m_depth;
        if (!words || (m_depth != 24 && m_depth != 8))
          return fail("depth must be 24 or 8");
        continue;
      }
      if (m_frames.empty() && StartsWithWord(line, "scale")) {
        words >> m_scale;
        if (!words || m_scale < 1 || m_scale > 16)
          return fail("scale must be 1 to 16");
        continue;
      }
      if (m_frames.empty() && StartsWithWord(line, "colour")) {
        std::string symbol;
        std::string hex;
        words >> symbol >> hex;
        uint32_t rgb = 0;
        if (symbol.size() != 1 || symbol[0] == '/' || !ParseHex(hex, rgb))
          return fail("expected: colour <character other than '/'> RRGGBB");
        if (PaletteIndex(symbol[0]) >= 0)
          return fail(std::string("colour '") + symbol + "' named twice");
        m_colours.push_back({symbol[0], rgb});
        continue;
      }
      m_frames.emplace_back();
      inRows = true;
    }
    for (char c : line)
      if (PaletteIndex(c) < 0)
        return fail(std::string("no colour for '") + c + "'");
    std::vector<std::string>& frame = m_frames.back();
    if (!frame.empty() && line.size() != frame.front().size())
      return fail("rows of a frame must be of one width");
    if (m_frames.size() > 1 && line.size() != m_frames.front().front().size())
      return fail("every frame must be as wide as the first");
    frame.push_back(line);
  }
  if (m_frames.empty())
    return fail("no pixel rows");
  if (m_depth == 8 && m_colours.size() > 256)
    return fail("depth 8 takes at most 256 colours");
  for (const std::vector<std::string>& frame : m_frames)
    if (frame.size() != m_frames.front().size())
      return fail("every frame must be as tall as the first");
  m_height = static_cast<int>(m_frames.front().size());
  m_width = static_cast<int>(m_frames.front().front().size() * m_frames.size());
  return true;
}

uint32_t CArtPicture::PixelAt(int x, int y) const {
  const int column = x / m_scale;
  const int row = y / m_scale;
  const int frameWidth = m_width / FrameCount();
  const char symbol = m_frames[static_cast<size_t>(column / frameWidth)][static_cast<size_t>(row)]
                              [static_cast<size_t>(column % frameWidth)];
  return m_colours[static_cast<size_t>(PaletteIndex(symbol))].rgb;
}

std::vector<uint8_t> CArtPicture::WriteBmp() const {
  const uint32_t width = static_cast<uint32_t>(Width());
  const uint32_t height = static_cast<uint32_t>(Height());
  const uint32_t rowBytes = ((width * static_cast<uint32_t>(m_depth) + 31) / 32) * 4;
  const uint32_t paletteBytes = m_depth == 8 ? static_cast<uint32_t>(m_colours.size()) * 4 : 0;
  const uint32_t pixelOffset = 14 + 40 + paletteBytes;
  std::vector<uint8_t> out;
  out.reserve(pixelOffset + rowBytes * height);
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixelOffset + rowBytes * height);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);  // positive: rows bottom-up
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(m_depth));
  Put32(out, 0);  // BI_RGB
  Put32(out, rowBytes * height);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, m_depth == 8 ? static_cast<uint32_t>(m_colours.size()) : 0);
  Put32(out, 0);
  if (m_depth == 8)
    for (const SColour& colour : m_colours) {
      out.push_back(static_cast<uint8_t>(colour.rgb));
      out.push_back(static_cast<uint8_t>(colour.rgb >> 8));
      out.push_back(static_cast<uint8_t>(colour.rgb >> 16));
      out.push_back(0);
    }
  for (int y = Height() - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < Width(); ++x) {
      const uint32_t rgb = PixelAt(x, y);
      if (m_depth == 8) {
        const int frameWidth = m_width / FrameCount();
        const int column = x / m_scale;
        const char symbol = m_frames[static_cast<size_t>(column / frameWidth)]
                                    [static_cast<size_t>(y / m_scale)]
                                    [static_cast<size_t>(column % frameWidth)];
        out.push_back(static_cast<uint8_t>(PaletteIndex(symbol)));
      } else {
        out.push_back(static_cast<uint8_t>(rgb));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb >> 16));
      }
    }
    out.resize(rowStart + rowBytes, 0);
  }
  return out;
}
