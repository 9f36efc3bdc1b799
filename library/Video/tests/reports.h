// The library's reports as the open console shows them, for the image tests.
#ifndef VRX32_IMAGE_TESTS_REPORTS_H
#define VRX32_IMAGE_TESTS_REPORTS_H

#include <vrx32.h>

#include <string>

namespace imagetests {

// Opens the console for the life of the object; reports() is its log so far.
class ConsoleReports {
 public:
  ConsoleReports() { VRXConsoleOpen(); }
  ~ConsoleReports() { VRXConsoleClose(); }
  std::string reports() const {
    static char text[200000];
    text[0] = 0;
    GetDlgItemTextA(FindWindowA(nullptr, "VRX Error Messages"), 1002, text, sizeof text);
    return text;
  }
  bool saw(const std::string &source, int line, const std::string &function, const std::string &message) const {
    const std::string report = "in Function : " + function + "\r\n Source file  :" + source + ", Line " +
                               std::to_string(line) + " \r\nVRX Message:" + message;
    return reports().find(report) != std::string::npos;
  }
};

// A global-memory block holding `bytes`, as the library's pixel functions take.
inline BYTE *pixelBlock(const std::string &bytes) {
  auto *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, bytes.size() ? bytes.size() : 1));
  for (size_t i = 0; i < bytes.size(); ++i) block[i] = static_cast<BYTE>(bytes[i]);
  return block;
}

}  // namespace imagetests

#endif
