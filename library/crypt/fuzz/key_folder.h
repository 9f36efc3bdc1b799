// What the archive targets share: a work folder of their own and a key loaded
// once, since extraction refuses to run before any key was loaded.
#ifndef VRX_CRYPT_FUZZ_KEY_FOLDER_H
#define VRX_CRYPT_FUZZ_KEY_FOLDER_H

#include <vrx32.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace cryptfuzz {

/* A folder of the temporary ones (TMPDIR's, else /tmp), removed when the run
   ends normally; a crashed run leaves it for a look at what was there. */
class WorkFolder {
 public:
  WorkFolder() : path_((std::filesystem::temp_directory_path() / "fuzz_crypt_XXXXXX").string()) {
    if (mkdtemp(path_.data()) == nullptr) std::abort();
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string &workFolder() {
  static const WorkFolder folder;
  return folder.path();
}

// The key file goes into the work folder under the name given, ".KEY" added.
inline void loadAnyKey() {
  std::string path = workFolder() + "/fuzz";
  path.resize(path.size() + 4, '\0');  // room for the extension
  VRXSaveKey(path.data(), VRXVORLIX0);
  CryptoboxKey *key = VRXLoadKey((workFolder() + "/fuzz.KEY").c_str());
  if (key == nullptr) std::abort();
  GlobalFree(key);
}

}  // namespace cryptfuzz

// Message boxes measure text, and the system's font configuration loses a
// few bytes once while it reads its files: not ours to chase here.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

#endif
