// VRXBsave: the whole file is replaced by the given bytes, so that a save
// that fails leaves the old file as it was (see replace_file.h); the caller
// sees a failure in the last error and the library's warning.
#include <vrx32/fileio.h>
#include <vrx32/report.h>
#include <winlayer/layer.h>

#include "replace_file.h"

namespace {

constexpr const char *kModule = "Io/Bsave";
constexpr int kOpenFailureLine = 36;
constexpr const char *kOpenFailure = "Error while openning a file in Bload function";

void report(const char *path, DWORD error) {
  SetLastError(error);
  VRXWarningex(kModule, kOpenFailureLine, path, kOpenFailure, static_cast<int>(error));
  // The warning may touch the last error; the caller reads why the save failed.
  SetLastError(error);
}

}  // namespace

void VRXBsave(const char *path, const void *buffer, int bytes) {
  const size_t count = bytes > 0 && buffer != nullptr ? static_cast<size_t>(bytes) : 0;
  if (int error = vrx::io::replaceFile(path, {{buffer, count}}); error != 0)
    report(path != nullptr ? path : "", WinLayerErrorFromErrno(error));
}
