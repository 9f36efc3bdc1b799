// A whole file of the program read through the library's block file I/O.
#ifndef VORLIX_WHOLE_FILE_H
#define VORLIX_WHOLE_FILE_H

#include <string>
#include <vector>

namespace vorlix {

// False when the file is missing or cannot be read whole; an empty file
// gives true and no bytes.
bool readWholeFile(const std::string &path, std::vector<char> &bytes);

}  // namespace vorlix

#endif
