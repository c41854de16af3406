// A small picture written as text, one character a pixel, and the BMP file
// made from it at build time.
//
//   // a comment (before the first row; '/' is no colour)
//   depth 24          24 (the default) or 8 (a palette of the colours named)
//   scale 2           each character becomes a square of 2x2 pixels
//   colour . FFB76B   a character and its colour, RRGGBB
//   colour # 000000
//   ..##..            rows of pixels, top first
//   .#..#.
//
//   ..##..            a blank line starts the next frame; frames are laid
//   ......            left to right, all of the first frame's size
//
// Toolbar strips and image lists are such rows of frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CArtPicture {
 public:
  // Reads the text; false with a message "line N: ..." on the first fault.
  bool Parse(const std::string& text, std::string& error);

  int Width() const { return m_width * m_scale; }
  int Height() const { return m_height * m_scale; }
  int FrameCount() const { return static_cast<int>(m_frames.size()); }
  // The colour of a pixel of the whole picture as 0xRRGGBB.
  uint32_t PixelAt(int x, int y) const;

  // The whole BMP file: file header, BITMAPINFOHEADER, the palette at depth
  // 8, the rows bottom-up, each padded to four bytes.
  std::vector<uint8_t> WriteBmp() const;

 private:
  struct SColour {
    char symbol;
    uint32_t rgb;
  };
  int PaletteIndex(char symbol) const;

  int m_depth = 24;
  int m_scale = 1;
  int m_width = 0;   // of the whole picture, unscaled
  int m_height = 0;
  std::vector<SColour> m_colours;
  std::vector<std::vector<std::string>> m_frames;
};
