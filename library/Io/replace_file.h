// Replacing a whole file so that a failure leaves the old one as it was: the
// bytes go to a temporary file in the target's folder, reach the disk and
// are renamed over the target. A link is followed: its target is replaced
// and the link stays. The new file keeps the old one's permissions; a new
// name gets the usual ones (0666 less the umask, applied by the system,
// never by changing the process's umask).
#ifndef VRX_IO_REPLACE_FILE_H
#define VRX_IO_REPLACE_FILE_H

#include <cstddef>
#include <initializer_list>

namespace vrx::io {

struct Piece {
  const void *bytes;
  size_t count;
};

// Writes the pieces one after the other as the new content of `path`: 0, or
// the errno of the first step that failed (EISDIR for a folder in the way,
// ENAMETOOLONG for a path the system cannot take).
int replaceFile(const char *path, std::initializer_list<Piece> pieces);

}  // namespace vrx::io

#endif
