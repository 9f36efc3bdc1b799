/*
 * Checks for a newer program. It downloads the configuration from the last maker site and keeps it
 * as Config.src only when it names a maker site, then rereads it. When the configuration announces
 * a newer version, it offers to download and save that program.
 */
#include "version_check.h"

#include <vrx32.h>

#include "configuration.h"
#include "program_dir.h"
#include "sending_session.h"

namespace vorlix {

void keepDownloadedProgram(HWND owner, void *program, const std::string &url, const ChooseSavePath &chooseSavePath) {
  const size_t slash = url.find_last_of('/');
  const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  const std::string path = chooseSavePath ? chooseSavePath(name.c_str()) : std::string();
  // The size written is the library's size of the latest download, so no other library fetch may
  // come between that download and this write.
  if (!path.empty()) VRXBsave(path.c_str(), program, VRXInternetFileSize);
  GlobalFree(program);
  MessageBoxA(owner, "File loaded successfully !\r\nDon't forget to run this file in order to update VORLIX!", "Info",
              MB_ICONINFORMATION);
}

void checkForNewerVersion(HWND owner, const Download &download, const ChooseSavePath &chooseSavePath) {
  void *fetched = download ? download(configurationUrl(lastMakerSiteIndex()).c_str()) : nullptr;
  // An answer that names no maker site is no configuration: as good as none.
  if (fetched != nullptr &&
      !holdsMakerSite(static_cast<const char *>(fetched), static_cast<size_t>(VRXInternetFileSize))) {
    GlobalFree(fetched);
    fetched = nullptr;
  }
  if (fetched == nullptr) {
    Sleep(1000);
    pressStop();
    MessageBoxA(owner, "Cannot connect to Corvane WEB site.", "Info", MB_ICONINFORMATION);
    return;
  }
  VRXBsave(programFile("Config.src").c_str(), fetched, VRXInternetFileSize);
  GlobalFree(fetched);
  readConfiguration(owner);
  const Configuration &config = configuration();
  // A version number of 9 or less counts as no newer version.
  if (config.version1 <= 9) {
    MessageBoxA(owner, "I did't found any newer version on our site", "Info", MB_OK);
    return;
  }
  if (MessageBoxA(owner, "I've found a newer version on our site.\r\nDo you want me to download it ?", "Question",
                  MB_ICONQUESTION | MB_YESNO) != IDYES)
    return;
  const std::string url = config.version1Url;
  if (void *program = download(url.c_str())) keepDownloadedProgram(owner, program, url, chooseSavePath);
}

}  // namespace vorlix
