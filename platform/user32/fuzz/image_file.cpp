// Loads arbitrary bytes as a cursor (.cur or .ani), icon (.ico) and bitmap
// (.bmp) file: every directory entry, chunk size, offset and image header
// must be refused or decoded without reading past the file.
#include <windows.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path = [] {
    std::string name = (std::filesystem::temp_directory_path() / "image_fuzz.XXXXXX").string();
    const int file = mkstemp(name.data());
    if (file >= 0) close(file);
    return name;
  }();
  static const int removedAtExit = std::atexit([] { std::remove(path.c_str()); });
  (void)removedAtExit;
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  if (HCURSOR cursor = LoadCursorFromFileA(path.c_str())) DestroyCursor(cursor);
  if (HANDLE icon = LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE))
    DestroyIcon(static_cast<HICON>(icon));
  if (HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) DeleteObject(bitmap);
  return 0;
}
