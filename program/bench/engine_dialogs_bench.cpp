// Opening the dialogs with the longest lists (555-1212's whole list, Yahoo's
// Business paths), beside adding the same strings to a bare list box.
#include <benchmark/benchmark.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "category_tables.h"
#include "engine_dialogs.h"
#include "site_form.h"

namespace {

// Control identifiers of the buttons that open the two dialogs and choose the business list, and
// the index of that list in kYahooSubLists.
constexpr int k555Button = 1168;
constexpr int kYahooButton = 1167;
constexpr int kBusinessButton = 1103;
constexpr int kBusinessSubList = 8;

// Built once per process through fixture(). It points TEMPORARYFILE at a file in a fresh folder
// under /tmp, copying at most 127 characters, and resets the shared form before any benchmark
// runs. The destructor removes the file, then its folder.
struct Fixture {
  Fixture() {
    std::string folder = "/tmp/vorlix-bench-XXXXXX";
    if (mkdtemp(folder.data()) != nullptr) snapshot = folder + "/vorlix.tmp";
    std::strncpy(TEMPORARYFILE, snapshot.c_str(), 127);
    resetToNewForm(*form);
  }
  ~Fixture() {
    unlink(snapshot.c_str());
    rmdir(snapshot.substr(0, snapshot.rfind('/')).c_str());
  }
  std::string snapshot;
  std::unique_ptr<vorlix::SiteForm> form = std::make_unique<vorlix::SiteForm>();
};

Fixture &fixture() {
  static Fixture shared;
  return shared;
}

// Collects, in table order, the entries of sub-list kBusinessSubList that start with "Busi". It
// stops at the list's bound or at the first null entry, whichever comes first.
std::vector<const char *> businessPaths() {
  std::vector<const char *> paths;
  const vorlix::YahooSubList &list = vorlix::kYahooSubLists[kBusinessSubList];
  for (int at = 0; at < list.bound && list.entries[at] != nullptr; ++at)
    if (std::strncmp(list.entries[at], "Busi", 4) == 0) paths.push_back(list.entries[at]);
  return paths;
}

// Opens the dialog, presses `first` when given, and closes it with OK.
void openAndClose(benchmark::State &state, int button, int first) {
  Fixture &f = fixture();
  // Runs when the dialog opens: it presses `first` if it is nonzero, then OK, so each iteration
  // opens and closes the dialog without user input. The handler is cleared afterwards, so later
  // benchmarks get no automatic clicks.
  winlayer::agent::setDialogHandler([first](HWND dialog) {
    if (first != 0) winlayer::agent::click(GetDlgItem(dialog, first));
    winlayer::agent::click(GetDlgItem(dialog, vorlix::kEngineOkButton));
  });
  for (auto _ : state) benchmark::DoNotOptimize(vorlix::openEngineDialog(nullptr, button, *f.form));
  winlayer::agent::setDialogHandler(nullptr);
}

void addToBareList(benchmark::State &state, const std::vector<const char *> &strings) {
  for (auto _ : state) {
    // Creating and destroying the list box inside the loop makes every iteration start from an
    // empty list. LB_GETCOUNT gives DoNotOptimize a result that depends on the adds.
    HWND list = CreateWindowExA(0, "ListBox", "", WS_POPUP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, 0, 0, 460, 150,
                                nullptr, nullptr, nullptr, nullptr);
    for (const char *text : strings) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    benchmark::DoNotOptimize(SendMessageA(list, LB_GETCOUNT, 0, 0));
    DestroyWindow(list);
  }
  // Items are the strings added, so the rate reads as strings per second across all iterations.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(strings.size()));
}

void BM_Open555Dialog(benchmark::State &state) { openAndClose(state, k555Button, 0); }
void BM_BareList555(benchmark::State &state) {
  addToBareList(state,
                std::vector<const char *>(vorlix::kCategories555, vorlix::kCategories555 + vorlix::kCategory555Count));
}
void BM_OpenYahooBusiness(benchmark::State &state) { openAndClose(state, kYahooButton, kBusinessButton); }
void BM_BareListYahooBusiness(benchmark::State &state) { addToBareList(state, businessPaths()); }

// Each dialog benchmark is followed by the bare-list benchmark for the same strings, all reported
// in milliseconds.
BENCHMARK(BM_Open555Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareList555)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenYahooBusiness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareListYahooBusiness)->Unit(benchmark::kMillisecond);

}  // namespace
