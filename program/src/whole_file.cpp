/*
 * Loads a whole file into a vector through the library; a VRXExist result of 0 means present, and
 * a short read fails.
 */
#include "whole_file.h"

#include <vrx32.h>

namespace vorlix {

bool readWholeFile(const std::string &path, std::vector<char> &bytes) {
  const int size = VRXExist(path.c_str()) == 0 ? VRXFilesize(path.c_str()) : -1;
  if (size < 0) return false;
  bytes.assign(static_cast<size_t>(size), '\0');
  return size == 0 || VRXBload(path.c_str(), bytes.data(), size) == size;
}

}  // namespace vorlix
