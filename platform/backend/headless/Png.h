// PNG files of surfaces: 8-bit RGB, no interlace, fixed compression, so the
// same pixels always give the same bytes.
#pragma once

#include "platform/gdi/Surface.h"

#include <string>

bool WritePng(const CSurface& surface, const std::string& posixPath);
// Reads 8-bit RGB or RGBA (alpha dropped), grey or palette images; false for
// a file that is missing, damaged or larger than 8192 x 8192.
bool ReadPng(const std::string& posixPath, CSurface& surface);
