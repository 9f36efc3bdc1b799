// The program driven through its windows by scripts, as a person uses it.
#include <standin.h>
#include <testsupport/files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engines.h"
#include "program_run.h"
#include "project_file.h"
#include "site_form.h"

using namespace vorlix;
using testsupport::readFile;

namespace {

const std::string kWaitMain = std::string("wait \"") + kMainTitle + "\"";
// Quits from the menu and confirms, so the program ends with exit code 0.
const std::vector<std::string> kQuit = {kWaitMain, "menu \"Files|Quit\"", "answer Yes \"Do you really want to Quit\""};

// Appends the closing steps, kQuit by default, so each test lists only the steps it is about.
std::vector<std::string> steps(std::vector<std::string> first, const std::vector<std::string> &then = kQuit) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The text as a quoted script word: line breaks written as \r and \n.
std::string quoted(const std::string &text) {
  // For example, a text of a, CR LF, b becomes the word "a\r\nb" written with backslash letters,
  // so a message with line breaks fits on one script line.
  std::string word = "\"";
  for (char c : text) word += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return word + "\"";
}

std::vector<int32_t> optionWords(const std::string &path) {
  const std::string bytes = readFile(path);
  // Reads the file as native 32-bit words; bytes past the last whole word are dropped, so the
  // 28-byte options file gives seven words and "short" gives one.
  std::vector<int32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

SiteForm savedForm(const std::string &path) {
  SiteForm form;
  // Starting from a new form means the parts a short file does not reach hold new-form values; the
  // load must report the full record size.
  resetToNewForm(form);
  EXPECT_EQ(loadForm(form, path.c_str()), kSiteFormSize) << path;
  return form;
}

struct QuitCase {
  const char *name;
  std::vector<std::string> script;
  const char *transcriptHas;
};

TEST(ProgramWindows, EveryWayOfQuittingEndsARunThatStartedWithDefaultOptions) {
  const QuitCase cases[] = {
      {"EXIT, No, then Yes",
       {kWaitMain, "click EXIT", "answer No \"Do you really want to Quit this application ?.\"", kWaitMain,
        "click EXIT", "answer Yes"},
       "      -> No\n"},
      {"menu Quit", kQuit, "-> Yes"},
      {"title bar", {kWaitMain, "close"}, "Dialog [Vorlix Promotion tool  V 1.0] closed"},
  };
  // Each way of quitting gets a fresh directory. Every one must end with exit code 0 and write the
  // default options as seven words, although the Options dialog was never opened.
  for (const QuitCase &quit : cases) {
    ProgramHome home;
    const ProgramRun run = home.play(quit.script);
    EXPECT_EQ(run.exitCode, 0) << quit.name << "\n" << run.output;
    EXPECT_NE(run.transcript.find(quit.transcriptHas), std::string::npos) << quit.name << "\n" << run.transcript;
    // Defaults: 100000 in each number box except the second, which holds 5, and 1 for the box the
    // Options test unchecks.
    EXPECT_EQ(optionWords(home.file("vorlix.cfg")),
              (std::vector<int32_t>{100000, 5, 100000, 100000, 100000, 100000, 1}))
        << quit.name;
  }
}

TEST(ProgramWindows, OptionsSaveTheirNumbersAndZeroForABoxWithoutOne) {
  ProgramHome home;
  // #1130 is emptied, abc and 12x are not numbers, -7 is kept, the blanks around 250 are accepted,
  // #1134 is left alone, and the unchecked box is the seventh word. The expected words are
  // therefore 0, 0, -7, 0, 100000, 250, 0.
  const ProgramRun run = home.play(steps({kWaitMain, "menu \"Options|Configuration\"", "wait Options", "expect #1131 5",
                                          "type #1130 \"\\b\"", "type #1131 abc", "type #1132 -7", "type #1133 12x",
                                          "type #1135 \" 250 \"", "uncheck #1259", "click SAVE"}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(optionWords(home.file("vorlix.cfg")), (std::vector<int32_t>{0, 0, -7, 0, 100000, 250, 0}));
}

struct PairCase {
  std::vector<std::string> ticks;  // check steps before OK
  const char *message;
};

// A refused OK shows the first pair that is wrong; CANCEL takes back what it
// read, and auto-selection runs all the same.
TEST(ProgramWindows, GeneralInformationChecksThePairsInOrderAndCancelRestoresTheForm) {
  const PairCase cases[] = {
      {{}, "Error in Check Boxes (FREE/NOTFREE)\r\nThese values cannot be the same"},
      {{"check Free", "check \"Not free (cost)\""}, "Error in Check Boxes (FREE/NOTFREE)"},
      {{"uncheck \"Not free (cost)\""},
       "Error in Check Boxes (COMMERCIAL/NONCOMMERCIAL)\r\nThese values cannot be the same"},
      {{"check Commercial"}, "Error in Check Boxes (MODERATED/UNMODERATED)\r\nThese values cannot be the same"},
  };
  // This URL must be gone after CANCEL, as the later expect on #1017 checks.
  std::vector<std::string> script = {kWaitMain, "click \"Global Information\"", "wait Informations",
                                     "type \"Full address (URL) of your site\" http://cancelled.test/"};
  // A refused OK keeps the dialog open with its boxes as they were, so the ticks add up. With all
  // boxes clear, FREE and NOTFREE are equal, and ticking both keeps them equal. Unticking Not free
  // moves the error to the next pair, and ticking Commercial moves it to the pair after that.
  for (const PairCase &pair : cases) {
    script.insert(script.end(), pair.ticks.begin(), pair.ticks.end());
    script.push_back("click OK");
    script.push_back("answer OK " + quoted(pair.message));
  }
  const std::vector<std::string> rest = {"click CANCEL",      kWaitMain,           "click \"Global Information\"",
                                         "wait Informations", "expect #1017 \"\"", "type #1017 http://site.test/",
                                         "check Free",        "check Commercial",  "check Moderated",
                                         "click OK",          kWaitMain,           "menu \"Files|Save (Vorlix!) form\"",
                                         "file site.vlx"};
  script.insert(script.end(), rest.begin(), rest.end());
  ProgramHome home;
  const ProgramRun run = home.play(steps(script));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const SiteForm form = savedForm(home.file("site.vlx"));
  EXPECT_EQ(fieldText(form, field::url), "http://site.test/");
  EXPECT_EQ(word(form, field::isFree), 1);
  EXPECT_EQ(word(form, field::isNotFree), 0);
  // After OK every engine receives the site URL, and its send flag is set exactly when the engine
  // is auto-selected.
  for (const Engine &engine : kEngines) {
    EXPECT_EQ(fieldText(form, *engine.urlField), "http://site.test/") << engine.name;
    EXPECT_EQ(flag(form, engine.sendFlag), engine.autoSelected ? 1 : 0) << engine.name;
  }
}

struct PresetCase {
  std::vector<std::string> clicks;
  bool spiders;
  bool directories;
};

TEST(ProgramWindows, EveryPresetOfTheEngineChoiceSetsItsFlags) {
  const PresetCase cases[] = {
      {{"click \"Set On ALL\""}, true, true},
      {{"click \"Clear ALL\""}, false, false},
      {{"click \"First Time\""}, true, true},
      {{"click \"Spiders Only\"", "answer OK \"You can send them your URLs any time you want\""}, true, false},
      {{"click \"Directories Only\"", "answer OK \"You need to send them your Site description only one time.\""},
       false,
       true},
      {{"click \"Spiders Only\"", "answer OK", "click INVERT"}, false, true},
  };
  // All presets share one run, and each is saved to its own file. INVERT in the last case turns
  // the spiders-only choice into directories only.
  std::vector<std::string> script = {kWaitMain};
  for (size_t i = 0; i < std::size(cases); ++i) {
    script.push_back("click \"Engine Specific Info\"");
    script.push_back("wait \"Available Search Engines\"");
    script.insert(script.end(), cases[i].clicks.begin(), cases[i].clicks.end());
    script.push_back("click OK");
    script.push_back(kWaitMain);
    script.push_back("click \"Save Vorlix! Form\"");
    script.push_back("file preset" + std::to_string(i) + ".vlx");
    script.push_back(kWaitMain);
  }
  ProgramHome home;
  const ProgramRun run = home.play(steps(script));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SiteForm form = savedForm(home.file("preset" + std::to_string(i) + ".vlx"));
    for (const Engine &engine : kEngines) {
      // Each engine's flag follows the group it belongs to.
      const bool on = engine.group == EngineGroup::spider ? cases[i].spiders : cases[i].directories;
      EXPECT_EQ(flag(form, engine.sendFlag), on ? 1 : 0) << "preset " << i << " " << engine.name;
    }
  }
}

// A whole project survives the file dialogs; a short file overwrites only
// the start of the record and says nothing.
TEST(ProgramWindows, ProjectsGoThroughTheFileDialogsAndAShortFileLoadsSilently) {
  ProgramHome home;
  home.ship("demo.vlx");
  // 100 bytes is shorter than the record. Loading it replaces only the first 100 bytes of the demo
  // already loaded, and no success message appears.
  testsupport::writeFile(home.file("short.vlx"), std::string(100, 'S'));
  const ProgramRun run = home.play(steps(
      {kWaitMain, "click \"Load Vorlix! Form\"", "answer OK \"Loading will replace\"", "file demo.vlx",
       "answer OK \"File loaded successfully !\"", "click \"Save Vorlix! Form\"", "file copy.vlx", kWaitMain,
       "click \"Load Vorlix! Form\"", "answer OK", "file short.vlx", "click \"Save Vorlix! Form\"", "file after.vlx"}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string demo = readFile(home.file("demo.vlx"));
  EXPECT_EQ(readFile(home.file("copy.vlx")), demo);
  EXPECT_EQ(readFile(home.file("after.vlx")), std::string(100, 'S') + demo.substr(100));
}

// The Options menu as a person sees it when the project on the command line
// was saved in verbose mode, then after the item switched it off. Each pop-up
// is snapshotted as it closes, the chosen item highlighted: its check mark is
// drawn in white on the highlight, left of the text.
TEST(ProgramWindows, TheVerboseCheckMarkFollowsTheLoadedProject) {
  ProgramHome home;
  SiteForm form;
  resetToNewForm(form);
  // A non-zero verbose word. The project is passed on the command line, so its load message is the
  // first step.
  setWord(form, field::verbose, 8);
  saveForm(form, home.file("verbose.vlx").c_str());
  const ProgramRun run =
      home.play(steps({"answer OK \"File loaded successfully !\"", kWaitMain, "menu \"Options|Verbose mode\"",
                       "menu \"Options|Verbose mode\"", "menu \"Options|Verbose mode\"",
                       "menu \"Files|Save (Vorlix!) form\"", "file after.vlx"}),
                home.file("verbose.vlx"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(word(savedForm(home.file("after.vlx")), field::verbose), 0);
  std::vector<std::string> menus;
  for (const auto &entry : std::filesystem::directory_iterator(home.file("snapshots")))
    if (entry.path().filename().string().find("window") != std::string::npos) menus.push_back(entry.path().string());
  // The pop-up snapshots are taken in name order as the order of the three menu openings: on, then
  // off, then on again. The third choice switches verbose mode off, so the saved word is 0.
  std::sort(menus.begin(), menus.end());
  ASSERT_GE(menus.size(), 3u);
  auto checkMarkPixels = [](const Picture &menu) {
    int count = 0;
    for (int y = 0; y < menu.height; ++y) {
      // The highlight is a dark blue: no red or green, some blue.
      const bool highlighted = menu.width >= 18 && (menu.at(3, y) & 0xFFFF00) == 0 && (menu.at(3, y) & 0xFF) >= 0x60;
      if (!highlighted) continue;
      // White pixels in columns 4 to 17 of a highlighted row make up the check mark.
      for (int x = 4; x < 18; ++x)
        if (menu.at(x, y) == 0xFFFFFF) ++count;
    }
    return count;
  };
  const Picture on = readPicture(menus[0]), off = readPicture(menus[1]), onAgain = readPicture(menus[2]);
  EXPECT_GT(checkMarkPixels(on), 0);
  EXPECT_EQ(checkMarkPixels(off), 0);
  EXPECT_EQ(checkMarkPixels(onAgain), checkMarkPixels(on));
}

TEST(ProgramWindows, AStepThatCannotBeDoneNamesItsLineAndEndsTheRun) {
  const struct {
    std::vector<std::string> script;
    std::string error;
  } cases[] = {
      {{"timeout 1", "wait \"No such window\""},
       "run.script:2: wait \"No such window\": no window \"No such window\" could be used within 1 s"},
      {{kWaitMain, "click \"No such button\""},
       "run.script:2: click \"No such button\": \"Vorlix Promotion tool  V 1.0\" has no control labelled"},
      {{kWaitMain, "timeout 3", "click EXIT", "wait Informations"},
       "run.script:4: wait Informations: a message box is open: \"Warning\": \"Do you really want to Quit"},
      {{kWaitMain, "frobnicate"}, "run.script: line 2: unknown step \"frobnicate\""},
  };
  for (const auto &failing : cases) {
    // Every failing case must end with exit code 3 and an error naming the script and the line of
    // the failing step. The third case fails because the quit question is still open when the wait
    // starts.
    ProgramHome home;
    const ProgramRun run = home.play(failing.script);
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find(failing.error), std::string::npos) << run.output;
  }
}

}  // namespace

namespace {

std::string replaced(std::string text, const std::string &from, const std::string &to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again: replacing a by aa in aba gives aabaa.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The main job of ./run.sh, against the stand-in on a port of its own.
TEST(ProgramWindows, TheWholeRunOfTheMainJobPlaysAndItsSnapshotsShowTheWindows) {
  standin::Options options;
  options.root = std::string(VORLIX_SOURCE_DIR) + "/../tools/servers/maker";
  standin::Server server(options);
  ASSERT_TRUE(server.listening());
  ProgramHome home;
  for (const char *name : {"Config.src", "Config.bak", "servers.cfg"})
    testsupport::writeFile(home.file(name), replaced(readFile(home.file(name)), "127.0.0.1:18611", server.host()));
  for (const char *name : {"demo.vlx", "empty.htm", "noanswer.htm", "index.htm"}) home.ship(name);
  std::vector<std::string> script;
  // The tour steps come from samples/tour.script, one per line.
  std::istringstream tour(readFile(std::string(VORLIX_SOURCE_DIR) + "/samples/tour.script"));
  for (std::string line; std::getline(tour, line);) script.push_back(replaced(line, "127.0.0.1:18611", server.host()));
  std::filesystem::create_directory(home.file("site"));

  const ProgramRun run = home.play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The tour must reach its final information message.
  EXPECT_NE(run.transcript.find("MessageBox [Information] The promotion process is done"), std::string::npos);
  for (const char *name :
       {"01-main", "02-general", "03-engine-choice", "03-indexnow", "04-information-viewer", "05-sending"}) {
    // A real window picture is wider than 100 pixels and shows more than 5 colours, where a blank
    // one shows 1.
    const Picture picture = readPicture(home.file("snapshots/" + std::string(name) + ".png"));
    ASSERT_GT(picture.width, 100) << name;
    // Title bar, frame, faces of the controls and their texts.
    EXPECT_GT(picture.colours(0, 0, picture.width, picture.height), 5u) << name;
  }
  // The main window's picture box shows the program's picture, not the dialog's gray.
  const Picture main = readPicture(home.file("snapshots/01-main.png"));
  // More than 4 colours in this area means the main window's picture is drawn there, not a plain
  // gray.
  EXPECT_GT(main.colours(20, 60, 200, 250), 4u);
}

}  // namespace

namespace {

// Help > Content opens the shipped guide; without the help file the user is
// told and the program goes on.
TEST(ProgramWindows, HelpOpensTheGuideOrSaysTheHelpFileIsMissing) {
  ProgramHome shipped;
  shipped.ship("VORLIX.HLP");
  shipped.ship("VORLIX.htm");
  // With the guide shipped, the transcript must name VORLIX.htm.
  const ProgramRun opened = shipped.play(steps({kWaitMain, "menu \"Help|Content\""}));
  ASSERT_EQ(opened.exitCode, 0) << opened.output;
  EXPECT_NE(opened.transcript.find("VORLIX.htm"), std::string::npos) << opened.transcript;

  ProgramHome missing;
  // Without the help file, a message box captioned Help is answered and the run still ends
  // normally.
  const ProgramRun told = missing.play(steps({kWaitMain, "menu \"Help|Content\"", "answer OK"}));
  EXPECT_EQ(told.exitCode, 0) << told.output;
  EXPECT_NE(told.transcript.find("MessageBox [Help]"), std::string::npos) << told.transcript;
}

}  // namespace

namespace {

struct GeneralBox {
  int control;
  const TextField *slot;
  size_t kept;  // characters read back on OK
};

// Every box of the general dialog reaches its field, cut where the dialog
// cuts it; the boxes are filled one character past their limit and more.
TEST(ProgramWindows, GeneralInformationReadsEveryBoxIntoItsField) {
  // Each box is listed with its field and the number of characters the field keeps: 126 for most,
  // 1022 for keywords and description, 30 for the phone numbers and zip, and 31 for state.
  const GeneralBox boxes[] = {
      {1017, &field::url, 126},       {1010, &field::ownerName, 126},    {1009, &field::title, 126},
      {1012, &field::keywords, 1022}, {1018, &field::phone, 30},         {1014, &field::email, 126},
      {1022, &field::address, 126},   {1013, &field::description, 1022}, {1011, &field::company, 126},
      {1019, &field::fax, 30},        {1020, &field::tollFree, 30},      {1023, &field::city, 126},
      {1024, &field::state, 31},      {1025, &field::country, 126},      {1026, &field::language, 126},
      {1027, &field::zip, 30},
  };
  std::vector<std::string> script = {kWaitMain, "click \"Global Information\"", "wait Informations"};
  auto typed = [](const GeneralBox &box) {
    // kept + 3 copies of a letter chosen by the control id, so each box gets its own letter. For
    // example, 1017 % 26 is 3, so the URL box gets 129 d's and 126 must come back.
    const char letter = static_cast<char>('a' + box.control % 26);
    return std::string(box.kept + 3, letter);
  };
  for (const GeneralBox &box : boxes) script.push_back("type #" + std::to_string(box.control) + " " + typed(box));
  // Ticking the opposite boxes leaves each pair with one set and one clear box, which OK accepts;
  // these are the words checked below.
  const std::vector<std::string> rest = {"check \"Not free (cost)\"",
                                         "check \"Non-commercial\"",
                                         "check UnModerated",
                                         "click OK",
                                         kWaitMain,
                                         "menu \"Files|Save (Vorlix!) form\"",
                                         "file site.vlx"};
  script.insert(script.end(), rest.begin(), rest.end());
  ProgramHome home;
  const ProgramRun run = home.play(steps(script));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const SiteForm form = savedForm(home.file("site.vlx"));
  for (const GeneralBox &box : boxes)
    EXPECT_EQ(fieldText(form, *box.slot), typed(box).substr(0, box.kept)) << box.slot->name;
  const int32_t expected[][2] = {{field::isFree, 0},          {field::isNotFree, 1},   {field::isCommercial, 0},
                                 {field::isNonCommercial, 1}, {field::isModerated, 0}, {field::isUnmoderated, 1}};
  for (const auto &check : expected) EXPECT_EQ(word(form, check[0]), check[1]) << check[0];
}

struct CommandLineCase {
  const char *name;
  size_t size;
  bool loaded;
};

// A project on the command line of any size loads without reading past the
// record; one that is not named in a single case is not loaded at all.
TEST(ProgramWindows, TheCommandLineProjectLoadsWhateverItsSize) {
  // long.vlx is longer than the record and short.VLX is shorter; mixed.Vlx, named in mixed case,
  // is expected not to load.
  const CommandLineCase cases[] = {
      {"long.vlx", 30000, true},
      {"short.VLX", 100, true},
      {"mixed.Vlx", kSiteFormSize, false},
  };
  for (const CommandLineCase &project : cases) {
    ProgramHome home;
    std::string bytes(project.size, '\0');
    // A repeating pattern of 23 letters, so a shifted or partial copy would not match.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 23);
    testsupport::writeFile(home.file(project.name), bytes);
    std::vector<std::string> script;
    // A loaded project announces its path and the success on two lines; mixed.Vlx gets no message
    // because it is not loaded.
    if (project.loaded)
      script.push_back("answer OK " + quoted(home.file(project.name) + "\r\nFile loaded successfully !"));
    script.insert(script.end(), {kWaitMain, "menu \"Files|Save (Vorlix!) form\"", "file saved.vlx"});
    const ProgramRun run = home.play(steps(script), home.file(project.name));
    ASSERT_EQ(run.exitCode, 0) << project.name << "\n" << run.output;
    SiteForm fresh;
    resetToNewForm(fresh);
    std::string expected(reinterpret_cast<const char *>(fresh.bytes), kSiteFormSize);
    if (project.loaded)
      expected.replace(0, std::min<size_t>(project.size, kSiteFormSize), bytes.substr(0, kSiteFormSize));
    EXPECT_EQ(readFile(home.file("saved.vlx")), expected) << project.name;
  }
}

// An options file that holds less than its 28 bytes leaves the defaults in
// force and is not rewritten.
TEST(ProgramWindows, AShortOptionsFileKeepsTheDefaults) {
  ProgramHome home;
  testsupport::writeFile(home.file("vorlix.cfg"), "short");
  // The 5-byte file is shorter than 28 bytes, so the dialog shows the defaults, and CANCEL must
  // then leave the file unwritten.
  const ProgramRun run = home.play(steps({kWaitMain, "menu \"Options|Configuration\"", "wait Options",
                                          "expect #1130 100000", "expect #1131 5", "click CANCEL"}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(readFile(home.file("vorlix.cfg")), "short");
}

}  // namespace
