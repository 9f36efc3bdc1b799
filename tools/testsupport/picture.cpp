/*
 * Reads a PNG file through libpng's simplified API, asks for 8-bit RGB output, and packs each
 * three-byte pixel into one 0xRRGGBB value, keeping the rows top-down.
 */
#include <png.h>
#include <testsupport/picture.h>

namespace testsupport {

Picture readPng(const std::string &path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // The format is set after the header is read, which makes libpng convert whatever the file holds
  // into three bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows, so pixel i's bytes start at 3 * i.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    picture.pixels.push_back((bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2]);
  return picture;
}

}  // namespace testsupport
