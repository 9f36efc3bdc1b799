#include "replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vrx::io {
namespace {

constexpr int kLinkHops = 40;  // the system's own limit on links in a row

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

std::string folderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: `path` with every symbolic link along the last
// component followed, whether or not the final target exists yet.
bool followLinks(std::string &path) {
  for (int hop = 0; hop < kLinkHops; ++hop) {
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return false;
    target[length] = '\0';
    path = target[0] == '/' ? std::string(target) : folderOf(path) + "/" + target;
  }
  errno = ELOOP;
  return false;
}

// A name in `folder` made of random bytes: it never depends on the target's
// name, so it fits beside a name of any allowed length.
bool randomName(const std::string &folder, std::string &name) {
  unsigned char noise[6];
  if (getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) return false;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%02x%02x%02x%02x%02x%02x", noise[0], noise[1], noise[2], noise[3], noise[4],
                noise[5]);
  name = folder + "/.vrxsave-" + suffix;
  return true;
}

// Calls `attempt` with fresh random names until one is free.
template <typename Attempt>
bool withFreeName(const std::string &folder, std::string &name, Attempt attempt) {
  for (int tries = 0; tries < 16; ++tries) {
    if (!randomName(folder, name)) break;
    if (attempt(name)) return true;
    if (errno != EEXIST) break;
  }
  name.clear();  // not ours: never to be removed
  return false;
}

// A new file in `folder` for the bytes. Where the file system allows it, the
// file has no name while it is written, so a process killed meanwhile leaves
// nothing behind; `name` stays empty then until giveName.
int openTemporary(const std::string &folder, mode_t mode, std::string &name) {
  name.clear();
  int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return descriptor;
  withFreeName(folder, name, [&](const std::string &candidate) {
    descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return descriptor >= 0;
  });
  return descriptor;
}

bool giveName(int descriptor, const std::string &folder, std::string &name) {
  if (!name.empty()) return true;
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  return withFreeName(folder, name, [&](const std::string &candidate) {
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
  });
}

bool writePieces(int descriptor, std::initializer_list<Piece> pieces) {
  for (const Piece &piece : pieces) {
    if (piece.count > 0 && !writeAll(descriptor, static_cast<const char *>(piece.bytes), piece.count)) return false;
  }
  return true;
}

}  // namespace

int replaceFile(const char *path, std::initializer_list<Piece> pieces) {
  if (path == nullptr || std::strlen(path) >= PATH_MAX) return ENAMETOOLONG;
  std::string target = path;
  if (!followLinks(target)) return errno;
  struct stat existing;
  const bool replacing = stat(target.c_str(), &existing) == 0;
  if (replacing && S_ISDIR(existing.st_mode)) return EISDIR;
  const std::string folder = folderOf(target);
  std::string temporary;
  // Until its bytes are complete the temporary file is readable by no one else.
  int descriptor = openTemporary(folder, replacing ? S_IRUSR | S_IWUSR : 0666, temporary);
  if (descriptor < 0) return errno;
  int error = 0;
  errno = 0;
  if (!writePieces(descriptor, pieces) || (replacing && fchmod(descriptor, existing.st_mode & 07777) != 0) ||
      fsync(descriptor) != 0 || !giveName(descriptor, folder, temporary))
    error = errno != 0 ? errno : EIO;
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    if (!temporary.empty()) unlink(temporary.c_str());
    return error;
  }
  // The rename itself reaches the disk with the folder.
  int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor >= 0) {
    fsync(folderDescriptor);
    close(folderDescriptor);
  }
  return 0;
}

}  // namespace vrx::io
