// VRXInternetDownloadFile with its progress dialog, driven by the agent.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <testsupport/http_server.h>
#include <vrx32.h>
#include <winlayer/agent.h>
#include <winlayer/resources.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

namespace {

// The "DOWNLOAD" dialog as the application provides it, built as a classic
// binary template and added to this program's resources.
class TemplateWriter {
 public:
  // Each call appends one 16-bit unit; the whole template is kept as a vector of WORDs.
  void word(WORD value) { bytes_.push_back(value); }
  // Low word first, the little-endian order the template uses.
  void dword(DWORD value) {
    word(static_cast<WORD>(value & 0xFFFF));
    word(static_cast<WORD>(value >> 16));
  }
  // Each byte is widened to one 16-bit character, which matches only for ASCII text like that used
  // here, then a zero ends the string.
  void text(const char *value) {
    for (; *value != '\0'; ++value) word(static_cast<unsigned char>(*value));
    word(0);
  }
  // 0xFFFF followed by a value stands for a predefined ordinal in place of a string.
  void ordinal(WORD value) {
    word(0xFFFF);
    word(value);
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal, const char *className,
            const char *title) {
    if (bytes_.size() % 2 != 0) word(0);  // items start on 4-byte boundaries
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short value : {x, y, cx, cy}) word(static_cast<WORD>(value));
    word(id);
    // Ordinals 0x0080, 0x0081 and 0x0082 name the button, edit and static classes; the progress
    // bar is named by its class string.
    if (className != nullptr) {
      text(className);
    } else {
      ordinal(classOrdinal);
    }
    text(title);
    // Zero bytes of creation data end the item.
    word(0);
  }
  const std::vector<WORD> &bytes() const { return bytes_; }

 private:
  std::vector<WORD> bytes_;
};

// The header's item count of 7 must match the seven item calls below, and DS_SETFONT requires the
// point size and face name right after the title.
std::vector<WORD> downloadTemplate() {
  TemplateWriter out;
  out.dword(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  out.dword(0);
  out.word(7);
  for (short value : {0, 0, 187, 81}) out.word(static_cast<WORD>(value));
  out.word(0);  // no menu
  out.word(0);  // the dialog class
  out.text("Downloading...");
  out.word(8);
  out.text("Arial");
  out.item(BS_GROUPBOX, 7, 7, 173, 50, 0xFFFF, 0x0080, nullptr, "Dowload progression");
  out.item(0, 14, 19, 159, 10, 1160, 0, "msctls_progress32", "");
  out.item(0, 14, 33, 70, 8, 0xFFFF, 0x0082, nullptr, "Downloaded bytes:");
  out.item(ES_READONLY | ES_NUMBER, 90, 31, 60, 12, 1161, 0x0081, nullptr, "");
  out.item(0, 14, 45, 70, 8, 0xFFFF, 0x0082, nullptr, "Bytes left :");
  out.item(ES_READONLY | ES_NUMBER, 90, 43, 60, 12, 1162, 0x0081, nullptr, "");
  out.item(BS_PUSHBUTTON | WS_TABSTOP, 68, 62, 50, 14, 1068, 0x0080, nullptr, "Cancel");
  return out.bytes();
}

// The template is added once per process; the bytes are static because the resource points into
// them, and type 5 is RT_DIALOG.
void addDownloadTemplate() {
  static const std::vector<WORD> bytes = downloadTemplate();
  static const WinLayerResource resource{
      nullptr, 5, "DOWNLOAD", 0, bytes.data(), static_cast<DWORD>(bytes.size() * sizeof(WORD))};
  static bool added = false;
  if (!added) WinLayerAddResources(&resource, 1);
  added = true;
  // Points the library's instance at this program, where the template was added.
  VRXCurrentInstance = GetModuleHandleA(nullptr);
}

// What the dialog's controls showed last, seen from inside them.
struct Watch {
  // Atomic because the test thread reads these while the dialog's thread writes them.
  std::atomic<int> dialogs{0};
  std::atomic<LRESULT> range{0};
  std::atomic<WPARAM> position{0};
  std::string received, left;  // written on the dialog's thread only
};
// Set by the fixture for each test and read by the control procedures below.
Watch *watch = nullptr;
WNDPROC controlProcedures[3];

// Slot 0 is the progress bar, whose last PBM_SETPOS is kept; slots 1 and 2 are the two edit boxes,
// whose texts are kept; every message then goes on to the control's own procedure.
template <int Slot>
LRESULT CALLBACK watchControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Slot == 0 && message == PBM_SETPOS) watch->position = wParam;
  if (Slot > 0 && message == WM_SETTEXT) {
    (Slot == 1 ? watch->received : watch->left) = reinterpret_cast<const char *>(lParam);
  }
  return CallWindowProcA(controlProcedures[Slot], window, message, wParam, lParam);
}

// Runs on the dialog's thread before it serves any of the worker's updates.
void watchDialog(HWND dialog) {
  ++watch->dialogs;
  const int ids[3] = {1160, 1161, 1162};
  const WNDPROC watchers[3] = {watchControl<0>, watchControl<1>, watchControl<2>};
  for (int slot = 0; slot < 3; ++slot) {
    // SetWindowLongPtrA returns the procedure it replaced, which the watchers forward to.
    controlProcedures[slot] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(GetDlgItem(dialog, ids[slot]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchers[slot])));
  }
  // PBM_GETRANGE with FALSE returns the upper limit; the starting position and texts are read too,
  // so they are known even if no update follows.
  watch->range = SendDlgItemMessageA(dialog, 1160, PBM_GETRANGE, FALSE, 0);
  watch->position = static_cast<WPARAM>(SendDlgItemMessageA(dialog, 1160, PBM_GETPOS, 0, 0));
  char text[32];
  GetDlgItemTextA(dialog, 1161, text, sizeof text);
  watch->received = text;
  GetDlgItemTextA(dialog, 1162, text, sizeof text);
  watch->left = text;
}

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

class InternetDownload : public testing::Test {
 protected:
  void SetUp() override {
    addDownloadTemplate();
    watch = &seen;
  }
  // Clears the handler and the pointer, so no later dialog writes into this test's Watch after it
  // is gone.
  void TearDown() override {
    winlayer::agent::setDialogHandler(nullptr);
    watch = nullptr;
  }
  Watch seen;
  HttpServer server;
};

}  // namespace

// A 1 MiB body ends with the bar at the top of its range of 1024, 1048576 bytes received and 0
// left.
TEST_F(InternetDownload, ShowsProgressAndReturnsTheWholeBody) {
  std::string body(1024 * 1024, '\0');
  for (std::size_t at = 0; at < body.size(); ++at) body[at] = static_cast<char>('a' + at % 23);
  server.queue(HttpAnswer::reply(200, "OK", body).inPieces(700, 0));
  winlayer::agent::setDialogHandler(watchDialog);
  char *page = static_cast<char *>(VRXInternetDownloadFile(nullptr, server.url("/big.bin").c_str()));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(VRXInternetFileSize, static_cast<int>(body.size()));
  EXPECT_EQ(GlobalSize(page), body.size() + 1);
  EXPECT_TRUE(std::memcmp(page, body.data(), body.size()) == 0);
  EXPECT_EQ(page[body.size()], '\0');
  GlobalFree(page);
  EXPECT_EQ(seen.dialogs, 1);
  EXPECT_EQ(seen.range, 1024);
  EXPECT_EQ(seen.position, 1024u);
  EXPECT_EQ(seen.received, "1048576");
  EXPECT_EQ(seen.left, "0");
}

TEST_F(InternetDownload, CancelReturnsNullAtOnceWhileTheServerStalls) {
  HttpAnswer stalled;
  stalled.pieces.push_back("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(3000, 's'));
  stalled.stall = true;
  server.queue(stalled);
  // Cancel is clicked as soon as the dialog appears, while 97000 of the announced bytes never
  // arrive.
  winlayer::agent::setDialogHandler([](HWND dialog) { winlayer::agent::click(GetDlgItem(dialog, 1068)); });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(VRXInternetDownloadFile(nullptr, server.url("/stall").c_str()), nullptr);
  EXPECT_LT(millisecondsSince(start), 3000);
  // The worker lets go of the stalled connection, and a new download is
  // untouched by it.
  EXPECT_TRUE(server.waitIdle(3000));
  winlayer::agent::setDialogHandler(nullptr);
  server.queue(HttpAnswer::reply(200, "OK", "second"));
  char *page = static_cast<char *>(VRXInternetDownloadFile(nullptr, server.url("/again").c_str()));
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page, "second");
  GlobalFree(page);
}

TEST_F(InternetDownload, TransferCutShortCountsWhatArrived) {
  HttpAnswer cut;
  cut.pieces.push_back("HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(2100, 'c'));
  server.queue(cut);
  // 2100 of 5000 announced bytes arrive before the close; unlike VRXInternetReadFile, this call
  // still returns them and counts only those.
  char *page = static_cast<char *>(VRXInternetDownloadFile(nullptr, server.url("/cut").c_str()));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(VRXInternetFileSize, 2100);
  EXPECT_EQ(std::strlen(page), 2100u);
  GlobalFree(page);
}

TEST_F(InternetDownload, NoLengthOrNoUrlGivesNoDialog) {
  // The final false answers without Content-Length; that answer and a null URL both give NULL
  // before any dialog opens.
  server.queue(HttpAnswer::reply(200, "OK", "body", false));
  EXPECT_EQ(VRXInternetDownloadFile(nullptr, server.url("/x").c_str()), nullptr);
  EXPECT_EQ(VRXInternetDownloadFile(nullptr, nullptr), nullptr);
  EXPECT_EQ(seen.dialogs, 0);
}
