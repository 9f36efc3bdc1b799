// Saving a handle in the format its file name's extension names.
#include <vrx32/imagefiles.h>
#include <vrx32/report.h>

#include <cctype>
#include <cstring>
#include <string>

#include "IFF.h"

namespace {

constexpr char module[] = "Graphics/SaveAny";
constexpr char function[] = "VRXSaveAnyPicFormat";

void warn(int line, const char *message) {
  VRXWarningex(module, line, function, message, static_cast<int>(GetLastError()));
}

// Everything after the first "." of the file name, upper-cased; the folders
// are not looked at, so a dotted folder does not hide the extension.
std::string extensionOf(const char *path) {
  const char *name = path;
  for (const char *at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  const char *dot = std::strchr(name, '.');
  std::string extension = dot ? dot + 1 : "";
  for (char &c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

INT_PTR VRXSaveAnyPicFormat(const char *path, WHANDLE *handle) {
  if (handle == nullptr || path == nullptr) {
    warn(72, "You tryied use a bad VRXWHANDLE");
    return 0;
  }
  warn(38, "Try to save a picture");
  const std::string extension = extensionOf(path);
  if (extension == "JPG") return VRXWriteJPG(path, handle, 75);
  if (extension == "TIF") return VRXWriteTIF(path, handle, 5);  // LZW
  if (extension == "BMP") return VRXWriteBMP(path, handle);
  if (extension == "PCX") {
    if (MessageBoxA(nullptr, "This file already exists. | Do you want to replace it ?",
                    "WARNING : ", MB_OKCANCEL | MB_ICONERROR) != IDOK)
      return 0;
    return VRXWritePCX(path, handle);
  }
  if (extension == "IFF") return VRXWriteIFF(path, handle);
  warn(75, "Error : file format not supported:");
  return 0;
}
