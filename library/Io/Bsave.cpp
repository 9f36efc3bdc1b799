// VRXBsave: the whole file is replaced by the given bytes. The bytes go to a
// temporary file beside the target first and are renamed over it, so a save
// that fails leaves the old file as it was.
#include <vrx32/fileio.h>
#include <vrx32/report.h>
#include <winlayer/layer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr const char *kModule = "Io/Bsave";
constexpr int kOpenFailureLine = 36;
constexpr const char *kOpenFailure = "Error while openning a file in Bload function";

bool writeAll(int descriptor, const char *bytes, size_t count) {
  while (count > 0) {
    ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

mode_t creationMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void report(const char *path, DWORD error) {
  SetLastError(error);
  VRXWarningex(kModule, kOpenFailureLine, path, kOpenFailure, static_cast<int>(GetLastError()));
}

}  // namespace

void VRXBsave(const char *path, const void *buffer, int bytes) {
  if (path == nullptr || std::strlen(path) >= PATH_MAX) {
    report(path != nullptr ? path : "", ERROR_FILENAME_EXCED_RANGE);
    return;
  }
  struct stat existing;
  if (stat(path, &existing) == 0 && S_ISDIR(existing.st_mode)) {
    report(path, ERROR_ACCESS_DENIED);
    return;
  }
  std::string temporary = std::string(path) + ".XXXXXX";
  int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    report(path, WinLayerErrorFromErrno(errno));
    return;
  }
  fchmod(descriptor, creationMode());
  const size_t count = bytes > 0 && buffer != nullptr ? static_cast<size_t>(bytes) : 0;
  bool written = writeAll(descriptor, static_cast<const char *>(buffer), count);
  const int writeErrno = errno;
  written = close(descriptor) == 0 && written;
  if (!written || rename(temporary.c_str(), path) != 0) {
    const int error = written ? errno : writeErrno;
    unlink(temporary.c_str());
    report(path, WinLayerErrorFromErrno(error));
  }
}
