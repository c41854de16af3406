// The PNG reader of the headless screen (goldens are read back with it):
// any bytes are read or refused, and an image read is as large as it says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/backend/headless/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kestrelon-fuzz-png-" + std::to_string(getpid()) + ".png";
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr)
    return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  CSurface surface;
  if (ReadPng(path, surface)) {
    fuzz::Check(surface.Width() > 0 && surface.Height() > 0, "an image read has pixels");
    fuzz::Check(surface.Width() <= 8192 && surface.Height() <= 8192, "the size limit holds");
  }
  return 0;
}
