// Replacing a whole file so that a failure leaves the old one as it was: the
// bytes go to a temporary file in the target's folder, reach the disk and
// are renamed over the target. A link is followed: its target is replaced
// and the link stays. The new file keeps the old one's permissions; a new
// name gets the usual ones (0666 less the umask, applied by the system,
// never by changing the process's umask).
#ifndef VRX_IO_REPLACE_FILE_H
#define VRX_IO_REPLACE_FILE_H

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace vrx::io {

struct Piece {
  const void *bytes;
  size_t count;
};

// A file being written in place of `path`: its bytes go to a temporary file,
// which takes the path's place only when committed. Until then, after any
// failure, and when it is dropped uncommitted, the old file is as it was and
// nothing is left beside it. A device or a pipe in the path's place is
// written directly.
class Replacement {
 public:
  explicit Replacement(const char *path);
  ~Replacement();
  Replacement(const Replacement &) = delete;
  Replacement &operator=(const Replacement &) = delete;

  // The errno of the first step that failed, or 0.
  int error() const { return error_; }
  // The temporary file, open for reading and writing; -1 when it could not be made.
  int descriptor() const { return descriptor_; }
  // Appends the bytes; false once any step has failed.
  bool write(const void *bytes, size_t count);
  // Gives the path the bytes written, keeping the old file's permissions;
  // `durable` first brings them, and then the rename, to the disk. 0 or the
  // errno of the step that failed.
  int commit(bool durable);

 private:
  std::string target_;
  std::string folder_;
  std::string temporary_;  // empty while the file has no name
  int descriptor_ = -1;
  int keptMode_ = -1;    // the replaced file's permissions; -1 for a new name
  bool direct_ = false;  // writing straight into a device or a pipe
  int error_ = 0;
};

// A stdio stream over a replacement, for writers that put a file out piece by
// piece; the bytes are not forced to the disk.
class ReplacingStream {
 public:
  explicit ReplacingStream(const char *path);
  ~ReplacingStream();
  ReplacingStream(const ReplacingStream &) = delete;
  ReplacingStream &operator=(const ReplacingStream &) = delete;

  // Null when the file could not be made.
  FILE *get() const { return file_; }
  // 0 when every byte reached the file and it took the path's place; EOF
  // otherwise, the old file staying as it was.
  int close();

 private:
  Replacement replacement_;
  FILE *file_ = nullptr;
};

// Writes the pieces one after the other as the new content of `path`: 0, or
// the errno of the first step that failed (EISDIR for a folder in the way,
// ENAMETOOLONG for a path the system cannot take).
int replaceFile(const char *path, std::initializer_list<Piece> pieces);

}  // namespace vrx::io

#endif
