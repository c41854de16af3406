#include "platform/backend/headless/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct SFileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using UFile = std::unique_ptr<FILE, SFileCloser>;

}  // namespace

bool WritePng(const CSurface& surface, const std::string& posixPath) {
  if (surface.IsEmpty())
    return false;
  UFile file(fopen(posixPath.c_str(), "wb"));
  if (!file)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr)
    return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(surface.Width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < surface.Height(); ++y) {
    const uint32_t* pixels = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) {
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixels[x] >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixels[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fflush(file.get()) == 0;
}

bool ReadPng(const std::string& posixPath, CSurface& surface) {
  UFile file(fopen(posixPath.c_str(), "rb"));
  if (!file)
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr)
    return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, 8192, 8192);
  png_init_io(png, file.get());
  png_read_info(png, info);
  png_set_strip_16(png);
  png_set_palette_to_rgb(png);
  png_set_gray_to_rgb(png);
  png_set_strip_alpha(png);
  png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  row.resize(static_cast<size_t>(width) * 3);
  surface.Resize(width, height, 0);
  for (int y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    uint32_t* pixels = surface.Row(y);
    for (int x = 0; x < width; ++x)
      pixels[x] = (static_cast<uint32_t>(row[static_cast<size_t>(x) * 3]) << 16) |
                  (static_cast<uint32_t>(row[static_cast<size_t>(x) * 3 + 1]) << 8) |
                  row[static_cast<size_t>(x) * 3 + 2];
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
