// Snapshots: any surface, or a part of it, as an 8-bit RGB PNG file.
#include <png.h>

#include <cstdio>
#include <memory>

#include "gdi.h"

namespace winlayer::gdi {

// Writes the whole surface, or only its overlap with area, as 8-bit RGB. When area misses the
// surface it returns false before any file is created.
bool savePng(Surface *surface, const RECT *area, const char *path) {
  if (!surface || !path) return false;
  GDI_LOCK;
  RECT part{0, 0, surface->width, surface->height};
  if (area && !intersect(part, part, *area)) return false;
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path, "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  int width = part.right - part.left, height = part.bottom - part.top;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  // libpng reports errors by jumping back here. The structs are then freed, and the unique_ptr
  // closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = part.top; y < part.bottom; ++y) {
    const uint32_t *pixels = surface->pixels.data() + static_cast<size_t>(y) * surface->width + part.left;
    for (int x = 0; x < width; ++x) {
      // Each 0xRRGGBB pixel is split into three bytes, and its top byte is dropped.
      row[x * 3] = static_cast<png_byte>(pixels[x] >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(pixels[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Success also requires the buffered data to flush without error.
  return std::fflush(file.get()) == 0;
}

}  // namespace winlayer::gdi
