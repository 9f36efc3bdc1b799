/*
 * Runs the steps of a sending session that talk to the maker site: a usage-counter hit, the
 * configuration download with its retries, the newer-version question, the information files and
 * the warning of the week. Most steps read a whole body with VRXInternetReadFile, wrap it in Page
 * so it is freed, and take its length from VRXInternetFileSize. The warning goes through
 * readBeginning instead, so only a capped beginning of it is kept. That path closes and reopens
 * the shared VRXhOpen and VRXhConnect handles, so it must run on the sending thread like the other
 * steps.
 */
#include "maker_site.h"

#include <sys/stat.h>
#include <vrx32.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "configuration.h"
#include "indexnow_request.h"
#include "indexnow_settings.h"
#include "program_dir.h"
#include "sending_session.h"
#include "version_check.h"

namespace vorlix {

namespace {

// Each failed attempt logs its line again before retrying; after the fifth the busy-site message
// is logged.
constexpr int kConfigurationAttempts = 5;

// Keeps what follows the last '/': "/INFOS/news.txt" gives "news.txt", and a path without a slash
// is returned whole.
std::string lastSegment(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A body the library returned: frees it when it goes.
struct Page {
  // Takes ownership of a library-allocated block, which may be null; deleting the copy operations
  // means only one Page ever frees a given block.
  explicit Page(void *block) : data(static_cast<char *>(block)) {}
  ~Page() {
    if (data != nullptr) GlobalFree(data);
  }
  Page(const Page &) = delete;
  Page &operator=(const Page &) = delete;
  char *data;
};

// The first `cap` bytes of the body at `url` ("http://host/path"), or "" for
// anything that is not a whole answer of status 200 with its length. It goes
// through the shared handles, so STOP cuts it; only what is shown is held.
std::string readBeginning(const std::string &url, size_t cap) {
  constexpr char kScheme[] = "http://";
  if (url.compare(0, sizeof kScheme - 1, kScheme) != 0) return "";
  const std::string rest = url.substr(sizeof kScheme - 1);
  const size_t slash = rest.find('/');
  const std::string host = rest.substr(0, slash);
  // With no slash after the host, the root path "/" is requested.
  const std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  // The shared handles are closed and reopened here, so an earlier session's connection is dropped
  // first and a stop request can close these same handles.
  InternetCloseHandle(VRXhConnect);
  InternetCloseHandle(VRXhOpen);
  VRXhOpen = InternetOpenA("ZUVI", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  VRXInternetOptions();
  VRXhConnect =
      InternetConnectA(VRXhOpen, host.c_str(), INTERNET_INVALID_PORT_NUMBER, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request =
      HttpOpenRequestA(VRXhConnect, "GET", path.c_str(), "HTTP/1.0", nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0);
  // `size` is reset before the second query because HttpQueryInfoA overwrites it with the size it
  // wrote.
  DWORD status = 0, length = 0, size = sizeof(DWORD);
  const bool answered =
      HttpSendRequestA(request, nullptr, 0, nullptr, 0) &&
      HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
      (size = sizeof(DWORD),
       HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr));
  std::string body;
  // A missing Content-Length makes the query fail, so a body without a stated length also gives
  // "".
  if (answered && status == 200 && length > 0) {
    // With a length of 10000 and a cap of 4096, only 4096 bytes are read.
    body.resize(std::min<size_t>(length, cap));
    size_t got = 0;
    DWORD read = 0;
    while (got < body.size() && InternetReadFile(request, &body[got], static_cast<DWORD>(body.size() - got), &read) &&
           read > 0)
      got += read;
    // A read that ends early (an error or zero bytes) clears the body, so a cut answer never looks
    // like a short warning.
    if (got < body.size()) body.clear();
  }
  InternetCloseHandle(request);
  return body;
}

}  // namespace

// The answer is freed as soon as `answer` goes out of scope.
void sendUsageCounter(const std::string &counterUrl) { Page answer(VRXInternetReadFile(counterUrl.c_str())); }

bool checkConfiguration(int siteIndex) {
  const std::string url = configurationUrl(siteIndex);
  for (int attempt = 0; attempt < kConfigurationAttempts; ++attempt) {
    logText("Checking configuration\r\n");
    Page body(VRXInternetReadFile(url.c_str()));
    // An error page or a cut answer must never replace the configuration.
    if (body.data == nullptr || !holdsMakerSite(body.data, static_cast<size_t>(VRXInternetFileSize))) continue;
    VRXBsave(programFile("Config.src").c_str(), body.data, VRXInternetFileSize);
    // The configuration is reread only after Config.src is written, so it reflects the file just
    // saved.
    readConfiguration(nullptr);
    return true;
  }
  logText("Cannot read the configuration file URL\r\nPlease try to send again later\r\nThe Site is busy");
  return false;
}

void offerNewerVersion(const SessionView &view) {
  const Configuration &config = configuration();
  // Only a version1 above 9 leads to the question.
  if (config.version1 <= 9) return;
  if (MessageBoxA(view.dialog, "I've found a newer version of VORLIX! on our site.\r\nDo you want me to download it ?",
                  "Question", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
    return;
  // The URL is copied before the download because the download can take a long time.
  const std::string url = config.version1Url;
  // A view without a download function skips the download even after the user agrees.
  if (void *program = view.download ? view.download(url.c_str()) : nullptr)
    keepDownloadedProgram(view.dialog, program, url, view.chooseSavePath);
}

bool isInformationFileName(const std::string &name) {
  constexpr char kExtension[] = ".txt";
  constexpr size_t kExtensionLength = sizeof kExtension - 1;
  // For example, "a.txt" passes; ".txt" fails because the name must be longer than the extension;
  // ".a.txt" fails on the leading dot; "x\\y.txt" fails on the separator.
  return name.size() > kExtensionLength &&
         name.compare(name.size() - kExtensionLength, kExtensionLength, kExtension) == 0 &&
         name.find_first_of("\\/") == std::string::npos && name[0] != '.';
}

namespace {

// True when a fetched file named `name`, saved at `local`, would land on
// something the program keeps for itself: the layer's transcript of this
// process, the IndexNow key file, or any name that is not a plain file (a
// saved file follows a link to its target).
bool isProgramOwnFile(const std::string &name, const std::string &local, const std::string &keyFileName) {
  // Without an IndexNow key, keyFileName is empty and this check is skipped.
  if (!keyFileName.empty() && name == keyFileName) return true;
  struct stat entry;
  // A missing file (lstat fails) passes this check; an existing directory, link or device is
  // refused.
  if (lstat(local.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) return true;
  const char *transcript = std::getenv("WINLAYER_TRANSCRIPT");
  if (transcript == nullptr || *transcript == '\0') return false;
  std::error_code error;
  const std::filesystem::path own = std::filesystem::weakly_canonical(transcript, error);
  // An unresolvable transcript path counts as no match, so the name is allowed.
  if (error) return false;
  const std::filesystem::path candidate = std::filesystem::weakly_canonical(local, error);
  return !error && candidate == own;
}

}  // namespace

int fetchInformationFiles(int siteIndex) {
  const Configuration &config = configuration();
  const char *host = siteIndex >= 0 && siteIndex < kMaxMakerSites ? config.sites[siteIndex] : "";
  int newFiles = 0;
  logText("Looking for informations files\r\n");
  const std::string key = readIndexNowSettings().key;
  const std::string keyFileName = key.empty() ? "" : indexNowKeyFileName(key);
  for (int entry = 0; entry < config.storedInfos(); ++entry) {
    const std::string name = lastSegment(config.infos[entry]);
    // The name comes from the network: it must never replace a file of the program.
    if (!isInformationFileName(name)) {
      logText("Info file skipped: its name does not end in .txt\r\n");
      continue;
    }
    const std::string local = programFile(name.c_str());
    if (isProgramOwnFile(name, local, keyFileName)) {
      logText("Info file skipped: the program keeps a file of that name\r\n");
      continue;
    }
    // VRXExist returns nonzero for a missing file, so a file counts as new when it is absent or
    // empty here, and it is counted before the download is tried.
    if (VRXExist(local.c_str()) != 0 || VRXFilesize(local.c_str()) <= 0) ++newFiles;
    logText("Loading info file...please wait...\r\n");
    const std::string url = std::string("http://") + host + config.infos[entry];
    Page body(VRXInternetReadFile(url.c_str()));
    // A failed download ends the loop, so the later entries are not tried in this session.
    if (body.data == nullptr) break;
    VRXBsave(local.c_str(), body.data, VRXInternetFileSize);
  }
  return newFiles;
}

std::string warningText(const char *body, size_t length) {
  // The first byte is always kept, whatever it is, when there is any body.
  size_t kept = length > 0 ? 1 : 0;
  while (kept < length && kept < kWarningShownBytes) {
    const unsigned char byte = static_cast<unsigned char>(body[kept]);
    // Bytes 31 to 127, CR and LF are kept; a tab or any byte above 127 ends the text. For example,
    // "AB\tC" gives "AB".
    if (byte != '\r' && byte != '\n' && (byte < 31 || byte > 127)) break;
    ++kept;
  }
  return std::string(body, kept);
}

std::string fetchWarningOfTheWeek() {
  logText("Downloading Warning of the week\r\n");
  const std::string url = std::string(configuration().siteWeb) + "INFOS/warning.src";
  const std::string body = readBeginning(url, kWarningShownBytes);
  // A body that is empty or starts with a NUL shows the fallback line instead of an empty warning.
  if (body.empty() || body[0] == '\0') return "No warnings this week...";
  return warningText(body.data(), body.size());
}

}  // namespace vorlix
