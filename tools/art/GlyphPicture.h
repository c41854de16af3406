// A label glyph drawn from a font into a BMP: one character in black on
// white, centred in a picture of the given size, with the window layer's
// own font code (DejaVu Sans, the face the layer gives "Tahoma").
#pragma once

#include <cstdint>
#include <vector>

// The whole BMP file (24 bits a pixel); false when no font could be made.
bool DrawGlyphBmp(char16_t character, int pixelHeight, int width, int height, std::vector<uint8_t>& bmp);
