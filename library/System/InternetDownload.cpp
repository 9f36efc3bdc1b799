// Fetching a URL into memory while a modal dialog shows the progress; a
// worker thread reads the body so that Cancel answers at once.
#include "InternetFetch.h"

#include <commctrl.h>
#include <process.h>
#include <vrx32/dialog.h>
#include <vrx32/window.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

constexpr int kProgressBar = 1160;
constexpr int kReceivedBox = 1161;
constexpr int kLeftBox = 1162;
constexpr int kCancelButton = 1068;
constexpr DWORD kStep = 1024;
constexpr unsigned kWorkerStack = 3000;

// One download. The worker holds its own reference, so after a cancel it
// still finds its buffer and handle, and never those of a later download.
struct DownloadState {
  int total = 0;
  std::atomic<HWND> dialog{nullptr};
  HINTERNET request = nullptr;
  char *buffer = nullptr;
  std::mutex mutex;  // guards what follows; never held while sending to the dialog
  int received = 0;
  bool workerStarted = false;
  bool done = false;
  bool cancelled = false;  // the buffer then belongs to the worker
};

std::shared_ptr<DownloadState> download_state;

// Drops the transfer unless it has ended; true when it was dropped.
bool cancel(DownloadState &state) {
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.done) state.cancelled = true;
    if (!state.cancelled) return false;
  }
  // Closing the request frees a worker blocked on a stalled server.
  InternetCloseHandle(state.request);
  return true;
}

void download_worker(void *argument) {
  std::unique_ptr<std::shared_ptr<DownloadState>> reference(static_cast<std::shared_ptr<DownloadState> *>(argument));
  DownloadState &state = **reference;
  int received = 0;
  bool cancelled = false;
  while (received < state.total && !cancelled) {
    DWORD want = std::min<DWORD>(kStep, static_cast<DWORD>(state.total - received));
    DWORD got = 0;
    if (!InternetReadFile(state.request, state.buffer + received, want, &got) || got == 0) break;
    received += static_cast<int>(got);
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      cancelled = state.cancelled;
      state.received = received;
    }
    if (cancelled) break;
    SendDlgItemMessageA(state.dialog, kProgressBar, PBM_SETPOS, static_cast<WPARAM>(received / 1024), 0);
    SetDlgItemInt(state.dialog, kReceivedBox, static_cast<UINT>(received), FALSE);
    SetDlgItemInt(state.dialog, kLeftBox, static_cast<UINT>(state.total - received), FALSE);
  }
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.done = true;
    cancelled = state.cancelled;
  }
  if (cancelled) {
    GlobalFree(state.buffer);
    return;
  }
  VRXCloseModalDialog(state.dialog);
}

INT_PTR CALLBACK download_dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  std::shared_ptr<DownloadState> state = download_state;
  if (state == nullptr) return 0;
  state->dialog = dialog;
  if (message == WM_INITDIALOG) {
    VRXCenterWindow(dialog);
    auto kilobytes = static_cast<WORD>(std::min(state->total / 1024, 0xFFFF));
    SendDlgItemMessageA(dialog, kProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, kilobytes));
    SendDlgItemMessageA(dialog, kProgressBar, PBM_SETPOS, 0, 0);
    SendDlgItemMessageA(dialog, kProgressBar, PBM_SETSTEP, 1, 0);
    auto *reference = new std::shared_ptr<DownloadState>(state);
    bool started = _beginthread(download_worker, kWorkerStack, reference) != static_cast<uintptr_t>(-1);
    if (!started) {
      delete reference;
      VRXCloseModalDialog(dialog);
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    state->workerStarted = started;
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kCancelButton) {
    cancel(*state);
    VRXCloseModalDialog(dialog);
    return 1;
  }
  return 0;
}

}  // namespace

void *VRXInternetDownloadFile(HWND parent, const char *url) {
  long announced = 0;
  HINTERNET request = internet::openFetch(url, announced);
  if (request == nullptr) return nullptr;
  auto state = std::make_shared<DownloadState>();
  state->total = static_cast<int>(announced);
  state->request = VRXhHttp = request;
  state->buffer = static_cast<char *>(GlobalAlloc(GPTR, static_cast<SIZE_T>(announced) + 1));
  if (state->buffer == nullptr) {
    InternetCloseHandle(request);
    return nullptr;
  }
  download_state = state;
  InitCommonControls();  // the progress bar is a common control
  VRXOpenModalDialog(parent, "DOWNLOAD", download_dialog_proc);
  download_state = nullptr;

  // However the dialog ended, an unfinished transfer is dropped.
  bool workerStarted;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    workerStarted = state->workerStarted;
  }
  if (!workerStarted) {
    InternetCloseHandle(request);
    GlobalFree(state->buffer);
    return nullptr;
  }
  if (cancel(*state)) return nullptr;
  InternetCloseHandle(request);
  std::lock_guard<std::mutex> lock(state->mutex);
  // A transfer cut short counts only the bytes that arrived.
  VRXInternetFileSize = state->received;
  return state->buffer;
}
