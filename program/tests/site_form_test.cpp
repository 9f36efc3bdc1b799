/*
 * Pins down the fixed-size SiteForm record and the routines around it. Its text fields, word
 * fields and each engine's send flag and check box must sit at known byte offsets. A new form must
 * come out zeroed except for the BizWiz choices, and it must survive a save and load unchanged. A
 * snapshot restores an earlier state. Command-line project names are detected and loaded, and auto
 * selection and the engine presets set the expected flags. The fixture resets shared global state
 * before each test: the agent transcript, the form, the current project name and the TEMPORARYFILE
 * path. This keeps the tests independent of one another.
 */
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engines.h"
#include "project_file.h"
#include "site_form.h"

using namespace vorlix;

namespace {

// Expected byte offset and byte length of one named field inside the record, matched by name
// rather than by position.
struct Layout {
  const char *name;
  int offset, size;
};

// The documented layout of the record, field by field.
constexpr Layout kLayout[] = {
    {"url", 0, 128},
    {"ownerName", 128, 128},
    {"title", 256, 128},
    {"keywords", 384, 1024},
    {"phone", 1408, 128},
    {"email", 1536, 128},
    {"address", 1664, 128},
    {"description", 1792, 1024},
    {"company", 2816, 128},
    {"fax", 2944, 32},
    {"tollFree", 2976, 32},
    {"city", 3008, 128},
    {"state", 3136, 32},
    {"country", 3168, 128},
    {"language", 3296, 128},
    {"zip", 4474, 32},
    {"url555", 6605, 256},
    {"urlAltaVista", 6861, 512},
    {"urlBizWiz", 7373, 768},
    {"urlExcite", 8141, 512},
    {"urlHotBot", 8653, 128},
    {"urlInfoseek", 8781, 256},
    {"urlInfoHiway", 9037, 128},
    {"urlInfoSpace", 9165, 384},
    {"urlLinkStar", 9549, 256},
    {"urlLycos", 9805, 384},
    {"urlMallPark", 10189, 1152},
    {"urlOpenText", 11341, 1024},
    {"urlWebCrawler", 12365, 512},
    {"urlYahoo", 12877, 6656},
    {"yahooCategory", 19533, 129},
    {"bizwizPassword", 19698, 128},
    {"category555", 19870, 128},
    {"mallparkCategory", 19998, 128},
    {"urlLinkMonster", 20130, 128},
    {"isFree", 4450, 4},
    {"isNotFree", 4454, 4},
    {"isCommercial", 4458, 4},
    {"isNonCommercial", 4462, 4},
    {"isModerated", 4466, 4},
    {"isUnmoderated", 4470, 4},
    {"bizwizChoice", 19662, 20},
    {"bizwizBusiness", 19682, 4},
    {"bizwizConsumer", 19686, 4},
    {"bizwizDirect", 19690, 4},
    {"bizwizClassified", 19694, 4},
    {"linkstarCategory", 19826, 32},
    {"linkstarCountry", 19858, 4},
    {"infohiwayCountry", 19866, 4},
    {"verbose", 20126, 4},
};

// Every text field descriptor whose offset and size are compared against kLayout. The test looks
// each one up by name, so this order need not follow kLayout.
const TextField *const kTextFields[] = {
    &field::url,
    &field::ownerName,
    &field::title,
    &field::keywords,
    &field::phone,
    &field::email,
    &field::address,
    &field::description,
    &field::company,
    &field::fax,
    &field::tollFree,
    &field::city,
    &field::state,
    &field::country,
    &field::language,
    &field::zip,
    &field::url555,
    &field::urlAltaVista,
    &field::urlBizWiz,
    &field::urlExcite,
    &field::urlHotBot,
    &field::urlInfoseek,
    &field::urlInfoHiway,
    &field::urlInfoSpace,
    &field::urlLinkStar,
    &field::urlLycos,
    &field::urlMallPark,
    &field::urlOpenText,
    &field::urlWebCrawler,
    &field::urlYahoo,
    &field::yahooCategory,
    &field::bizwizPassword,
    &field::category555,
    &field::mallparkCategory,
    &field::urlLinkMonster,
};

// Linear search by name. An unknown name records a non-fatal failure and returns the first entry
// so the caller can keep comparing.
const Layout &layoutOf(const char *name) {
  for (const Layout &entry : kLayout)
    if (std::strcmp(entry.name, name) == 0) return entry;
  ADD_FAILURE() << "no layout entry " << name;
  return kLayout[0];
}

// Adds the send flag of every engine in kEngines. The sum equals the number of switched-on engines
// only while each flag holds 0 or 1.
int sendFlagsOn(const SiteForm &form) {
  int on = 0;
  for (const Engine &engine : kEngines) on += flag(form, engine.sendFlag);
  return on;
}

// Per-test state: a temporary directory and a fresh heap-allocated form. The record spans more
// than 20 KB, since LinkMonster's flag sits at offset 20258.
class SiteFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the transcript first lets tests count message boxes from zero.
    winlayer::agent::reset();
    resetToNewForm(*form);
    resetProjectName();
    // TEMPORARYFILE is a global char buffer. The copy points it into this test's own directory
    // instead of a shared location.
    std::strcpy(TEMPORARYFILE, dir.file("vorlix.tmp").c_str());
  }
  testsupport::TempDir dir;
  std::unique_ptr<SiteForm> form = std::make_unique<SiteForm>();
};

}  // namespace

// Three groups are checked. Text fields are compared on offset and size, word fields on offset
// only, and each engine on its send-flag offset and its check box id.
TEST(SiteFormLayout, EveryFieldStandsAtItsDocumentedOffset) {
  for (const TextField *slot : kTextFields) {
    const Layout &expected = layoutOf(slot->name);
    EXPECT_EQ(slot->offset, expected.offset) << slot->name;
    EXPECT_EQ(slot->size, expected.size) << slot->name;
  }
  const struct {
    const char *name;
    int offset;
  } words[] = {{"isFree", field::isFree},
               {"isNotFree", field::isNotFree},
               {"isCommercial", field::isCommercial},
               {"isNonCommercial", field::isNonCommercial},
               {"isModerated", field::isModerated},
               {"isUnmoderated", field::isUnmoderated},
               {"bizwizChoice", field::bizwizChoice},
               {"bizwizBusiness", field::bizwizBusiness},
               {"bizwizConsumer", field::bizwizConsumer},
               {"bizwizDirect", field::bizwizDirect},
               {"bizwizClassified", field::bizwizClassified},
               {"linkstarCategory", field::linkstarCategory},
               {"linkstarCountry", field::linkstarCountry},
               {"infohiwayCountry", field::infohiwayCountry},
               {"verbose", field::verbose}};
  // Only offsets are compared here; the 4- and 20-byte sizes listed in kLayout for these fields
  // are not checked.
  for (const auto &entry : words) EXPECT_EQ(entry.offset, layoutOf(entry.name).offset) << entry.name;
  const struct {
    const char *engine;
    int offset, checkBox;
  } flags[] = {{"555-1212", 5530, 1195},   {"AltaVista", 5532, 1207}, {"BizWiz", 5536, 1203},
               {"Excite", 5542, 1196},     {"HotBot", 5546, 1200},    {"Infoseek", 5547, 1211},
               {"InfoHiway", 5549, 1197},  {"InfoSpace", 5550, 1201}, {"LinkStar", 5553, 1205},
               {"Lycos", 5555, 1204},      {"MallPark", 5558, 1210},  {"OpenText", 5567, 1206},
               {"WebCrawler", 5575, 1208}, {"Yahoo", 5579, 1194},     {"LinkMonster", 20258, 1209}};
  for (const auto &expected : flags) {
    bool found = false;
    // Every engine with a matching name is checked, and found catches a name that kEngines lacks.
    for (const Engine &engine : kEngines) {
      if (std::strcmp(engine.name, expected.engine) != 0) continue;
      found = true;
      EXPECT_EQ(engine.sendFlag, expected.offset) << engine.name;
      EXPECT_EQ(engine.checkBox, expected.checkBox) << engine.name;
    }
    EXPECT_TRUE(found) << expected.engine;
  }
}

TEST_F(SiteFormTest, NewFormIsZeroButTheBizWizChoices) {
  // Filling with 0x5A first makes any byte that resetToNewForm leaves untouched show up as
  // non-zero.
  std::memset(form->bytes, 0x5A, sizeof form->bytes);
  resetToNewForm(*form);
  for (int i = 0; i < kSiteFormSize; ++i) {
    // Only the 20 bytes from bizwizChoice (19662 to 19681) are set to 0xFF. Every other byte must
    // be zero.
    const bool inChoices = i >= field::bizwizChoice && i < field::bizwizChoice + 20;
    // ASSERT stops at the first wrong byte instead of reporting thousands of failures.
    ASSERT_EQ(form->bytes[i], inChoices ? 0xFF : 0) << "byte " << i;
  }
  EXPECT_EQ(sendFlagsOn(*form), 0);
  EXPECT_STREQ(currentProjectName(), "noname.vlx");
}

TEST_F(SiteFormTest, SaveAndLoadRoundTripTheWholeRecord) {
  setText(*form, field::url, "http://www.example.org/");
  setText(*form, field::description, "A site");
  setWord(*form, field::verbose, 8);
  setFlag(*form, field::sendLinkMonster, 1);
  const std::string path = dir.file("site.vlx");
  saveForm(*form, path.c_str());
  // The saved file holds exactly the whole record, kSiteFormSize bytes, no more and no less.
  EXPECT_EQ(testsupport::readFile(path).size(), static_cast<size_t>(kSiteFormSize));
  auto loaded = std::make_unique<SiteForm>();
  resetToNewForm(*loaded);
  // loadForm returns the number of bytes read, which for a full file equals kSiteFormSize.
  EXPECT_EQ(loadForm(*loaded, path.c_str()), kSiteFormSize);
  EXPECT_EQ(std::memcmp(loaded->bytes, form->bytes, kSiteFormSize), 0);
  EXPECT_EQ(word(*loaded, field::verbose), 8);
}

TEST_F(SiteFormTest, SnapshotRestoresWhatADialogChanged) {
  setText(*form, field::title, "before");
  takeSnapshot(*form);
  setText(*form, field::title, "after");
  restoreSnapshot(*form);
  EXPECT_STREQ(text(*form, field::title), "before");
}

// The extension test is case-sensitive. Only an all-lowercase "vlx" or all-uppercase "VLX" ending
// counts, and a bare "vlx" with no dot or directory also counts. Mixed case, other extensions and
// an empty line do not.
TEST_F(SiteFormTest, CommandLineNamesAProjectOnlyInOneCase) {
  struct Case {
    const char *line;
    bool project;
  } cases[] = {{"/tmp/a.vlx", true}, {"/tmp/A.VLX", true}, {"/tmp/a.Vlx", false}, {"/tmp/a.vLX", false},
               {"vlx", true},        {"", false},          {"/tmp/a.txt", false}};
  for (const Case &c : cases) EXPECT_EQ(isProjectCommandLine(c.line), c.project) << c.line;
}

// A successful command-line load returns the byte count and names the project after the file's
// base name without its directory. It also shows one Info box: the path, CRLF, then the success
// text.
TEST_F(SiteFormTest, CommandLineLoadTellsTheUserAndNamesTheProject) {
  const std::string path = dir.file("shop.vlx");
  setText(*form, field::url, "http://shop.example/");
  saveForm(*form, path.c_str());
  resetToNewForm(*form);
  EXPECT_EQ(loadCommandLineProject(*form, path.c_str(), nullptr), kSiteFormSize);
  EXPECT_STREQ(text(*form, field::url), "http://shop.example/");
  EXPECT_STREQ(currentProjectName(), "shop.vlx");
  auto seen = winlayer::agent::transcript();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "Info");
  EXPECT_EQ(seen[0].text, path + "\r\nFile loaded successfully !");
}

// A file shorter than the record still loads. The return value is its length (100), and only bytes
// 0 to 99 are overwritten. Byte 100 stays 0 from the reset, and the title at offset 256 keeps its
// value. The project name keeps the file's own upper-case extension.
TEST_F(SiteFormTest, AHundredByteFileCountsAsLoadedAndChangesOnlyItsBytes) {
  const std::string path = dir.file("short.VLX");
  testsupport::writeFile(path, std::string(100, 'k'));
  setText(*form, field::title, "kept");
  EXPECT_EQ(loadCommandLineProject(*form, path.c_str(), nullptr), 100);
  EXPECT_EQ(form->bytes[99], 'k');
  EXPECT_EQ(form->bytes[100], 0);
  EXPECT_STREQ(text(*form, field::title), "kept");
  EXPECT_STREQ(currentProjectName(), "short.VLX");
}

TEST_F(SiteFormTest, MissingCommandLineProjectSaysSo) {
  winlayer::agent::queueMessageBoxAnswer(IDCANCEL);  // the system's own prompt
  // A missing file returns -1 and leaves the project name at its reset value.
  EXPECT_EQ(loadCommandLineProject(*form, dir.file("none.vlx").c_str(), nullptr), -1);
  auto seen = winlayer::agent::transcript();
  // The first entry is the prompt answered by the queued IDCANCEL, and the second is the program's
  // own error box.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].text, "Error While loading file");
  EXPECT_EQ(seen[1].caption, "Info");
  EXPECT_STREQ(currentProjectName(), "noname.vlx");
}

// autoSelect copies the main URL into every engine's URL field. It switches on every engine except
// the five that need their own dialog, so 15 − 5 = 10 flags end up set.
TEST_F(SiteFormTest, AutoSelectionCopiesTheAddressAndSwitchesOnTenEngines) {
  setText(*form, field::url, "http://www.example.org/");
  autoSelect(*form);
  for (const Engine &engine : kEngines) {
    EXPECT_STREQ(text(*form, *engine.urlField), "http://www.example.org/") << engine.name;
    const bool needsOwnDialog = std::strcmp(engine.name, "555-1212") == 0 || std::strcmp(engine.name, "Yahoo") == 0 ||
                                std::strcmp(engine.name, "BizWiz") == 0 || std::strcmp(engine.name, "LinkStar") == 0 ||
                                std::strcmp(engine.name, "InfoHiway") == 0;
    EXPECT_EQ(flag(*form, engine.sendFlag), needsOwnDialog ? 0 : 1) << engine.name;
  }
  EXPECT_EQ(sendFlagsOn(*form), 10);
}

TEST_F(SiteFormTest, PresetsSetTheirGroupsAndShowTheirBoxes) {
  // Set-on-all, clear-all and first-time act on all 15 engines and raise no message box, as the
  // empty transcript afterwards shows.
  EXPECT_TRUE(applyEnginePreset(*form, kSetOnAllButton, nullptr));
  EXPECT_EQ(sendFlagsOn(*form), 15);
  EXPECT_TRUE(applyEnginePreset(*form, kClearAllButton, nullptr));
  EXPECT_EQ(sendFlagsOn(*form), 0);
  EXPECT_TRUE(applyEnginePreset(*form, kFirstTimeButton, nullptr));
  EXPECT_EQ(sendFlagsOn(*form), 15);
  EXPECT_TRUE(winlayer::agent::transcript().empty());

  EXPECT_TRUE(applyEnginePreset(*form, kSpidersOnlyButton, nullptr));
  // Spiders-only sets exactly the spider-group engines. Inverting that leaves exactly the
  // directory group set, so every engine belongs to one of the two groups.
  for (const Engine &engine : kEngines)
    EXPECT_EQ(flag(*form, engine.sendFlag), engine.group == EngineGroup::spider ? 1 : 0) << engine.name;
  EXPECT_TRUE(applyEnginePreset(*form, kInvertButton, nullptr));
  for (const Engine &engine : kEngines)
    EXPECT_EQ(flag(*form, engine.sendFlag), engine.group == EngineGroup::directory ? 1 : 0) << engine.name;
  EXPECT_TRUE(applyEnginePreset(*form, kDirectoriesOnlyButton, nullptr));
  // Seven engines are directories, so the other eight of the 15 are spiders.
  EXPECT_EQ(sendFlagsOn(*form), 7);

  auto seen = winlayer::agent::transcript();
  // The three group presets together raise exactly two information boxes, checked here by text.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Information");
  EXPECT_EQ(seen[0].text,
            "You can send them your URLs any time you want\r\nThey will update your page in their listing\r\n"
            "as soon as possible");
  EXPECT_EQ(seen[1].text,
            "You need to send them your Site description only one time.\r\nIf you bore them too much they "
            "would decide to ignore\r\ndefinitively anything coming from you !\r\n");
  // A button id that is not a preset makes applyEnginePreset return false.
  EXPECT_FALSE(applyEnginePreset(*form, 1067, nullptr));
}
