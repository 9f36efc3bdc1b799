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

// A new file in `folder` for the bytes, open for reading too (some writers
// read back what they wrote). Where the file system allows it, the file has
// no name while it is written, so a process killed meanwhile leaves nothing
// behind; `name` stays empty then until giveName.
int openTemporary(const std::string &folder, mode_t mode, std::string &name) {
  name.clear();
  int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return descriptor;
  withFreeName(folder, name, [&](const std::string &candidate) {
    descriptor = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

}  // namespace

Replacement::Replacement(const char *path) {
  if (path == nullptr || std::strlen(path) >= PATH_MAX) {
    error_ = ENAMETOOLONG;
    return;
  }
  target_ = path;
  if (!followLinks(target_)) {
    error_ = errno;
    return;
  }
  struct stat existing;
  if (stat(target_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      error_ = EISDIR;
      return;
    }
    if (!S_ISREG(existing.st_mode)) {
      // A device or a pipe takes the bytes itself: there is no file to keep,
      // and renaming over it would put a plain file in its place.
      descriptor_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
      if (descriptor_ < 0) error_ = errno;
      direct_ = true;
      return;
    }
    keptMode_ = static_cast<int>(existing.st_mode & 07777);
  }
  folder_ = folderOf(target_);
  // Until its bytes are complete the temporary file is readable by no one else.
  descriptor_ = openTemporary(folder_, keptMode_ >= 0 ? S_IRUSR | S_IWUSR : 0666, temporary_);
  if (descriptor_ < 0) error_ = errno;
}

Replacement::~Replacement() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool Replacement::write(const void *bytes, size_t count) {
  if (error_ == 0 && count > 0 && !writeAll(descriptor_, static_cast<const char *>(bytes), count))
    error_ = errno != 0 ? errno : EIO;
  return error_ == 0;
}

int Replacement::commit(bool durable) {
  if (error_ != 0) return error_;
  if (direct_) {
    if (close(descriptor_) != 0) error_ = errno;
    descriptor_ = -1;
    return error_;
  }
  errno = 0;
  if ((keptMode_ >= 0 && fchmod(descriptor_, static_cast<mode_t>(keptMode_)) != 0) ||
      (durable && fsync(descriptor_) != 0) || !giveName(descriptor_, folder_, temporary_))
    error_ = errno != 0 ? errno : EIO;
  if (close(descriptor_) != 0 && error_ == 0) error_ = errno;
  descriptor_ = -1;
  if (error_ == 0 && rename(temporary_.c_str(), target_.c_str()) != 0) error_ = errno;
  if (error_ != 0) return error_;
  temporary_.clear();  // it is the target now
  if (durable) {
    // The rename itself reaches the disk with the folder.
    int folderDescriptor = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
      fsync(folderDescriptor);
      close(folderDescriptor);
    }
  }
  return 0;
}

ReplacingStream::ReplacingStream(const char *path) : replacement_(path) {
  if (replacement_.error() != 0) return;
  const int copy = dup(replacement_.descriptor());
  if (copy >= 0 && (file_ = fdopen(copy, "wb")) == nullptr) ::close(copy);
}

ReplacingStream::~ReplacingStream() {
  if (file_ != nullptr) std::fclose(file_);
}

int ReplacingStream::close() {
  if (file_ == nullptr) return EOF;
  bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  return written && replacement_.commit(false) == 0 ? 0 : EOF;
}

int replaceFile(const char *path, std::initializer_list<Piece> pieces) {
  Replacement replacement(path);
  for (const Piece &piece : pieces) replacement.write(piece.bytes, piece.count);
  return replacement.commit(true);
}

}  // namespace vrx::io
