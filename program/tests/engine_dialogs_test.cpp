// The engine dialogs, worked through the user agent as a person would.
#include <testsupport/files.h>
#include <testsupport/picture.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <strings.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "category_tables.h"
#include "country_names_guard.h"
#include "engine_dialogs.h"
#include "site_form.h"

using namespace vorlix;

namespace {

constexpr char kOldAddress[] = "http://old.test/";
constexpr char kNewAddress[] = "http://new.test/page";

// Member order matters: `dir` and `form` are built first and `countryNames` last, so the guard
// copies the country tables before any test opens a dialog. It is destroyed first, after TearDown,
// which puts the original names back for the next test.
class EngineDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    // The form built by make_unique is put into its new-form state here, so each test starts from
    // the same bytes; the loop test does this again for every case.
    resetToNewForm(*form);
    // Points the program's TEMPORARYFILE at a file inside this test's own directory, so whatever
    // the code under test writes there stays in that directory.
    std::strcpy(TEMPORARYFILE, dir.file("vorlix.tmp").c_str());
  }
  // The handler captures `act` and the test's locals by reference, so clearing it stops a later
  // dialog from calling into captures that no longer exist.
  void TearDown() override { winlayer::agent::setDialogHandler(nullptr); }

  // Opens the dialog of `button` and runs `act` inside it.
  INT_PTR run(int button, const std::function<void(HWND)> &act) {
    // The handler is called for every dialog. Only a window that has the engine address box gets
    // `act`, so any other window that opens meanwhile is not touched. `act` is captured by
    // reference, which holds only while this call is running.
    winlayer::agent::setDialogHandler([&](HWND dialog) {
      if (GetDlgItem(dialog, kEngineAddressBox) != nullptr) act(dialog);
    });
    // The result of openEngineDialog is returned as it stands; the loop test expects 0 after OK.
    return openEngineDialog(nullptr, button, *form);
  }

  testsupport::TempDir dir;
  std::unique_ptr<SiteForm> form = std::make_unique<SiteForm>();
  CountryNamesGuard countryNames;
};

HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

void replaceAddress(HWND dialog, const std::string &address) {
  // Empties the box before typing, so the typed address replaces the stored one rather than being
  // added to it.
  SetDlgItemTextA(dialog, kEngineAddressBox, "");
  winlayer::agent::type(item(dialog, kEngineAddressBox), address);
}

// The count and text messages are passed in, so the same reader works for list boxes
// (LB_GETCOUNT/LB_GETTEXT) and for other controls with matching messages. Entries come back in
// index order, each read into a zeroed 512-byte buffer.
std::vector<std::string> entries(HWND list, UINT countMessage, UINT textMessage) {
  std::vector<std::string> found;
  const LRESULT count = SendMessageA(list, countMessage, 0, 0);
  // A negative count such as LB_ERR never enters the loop, so the result is then empty.
  for (LRESULT at = 0; at < count; ++at) {
    char text[512] = {};
    SendMessageA(list, textMessage, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    found.push_back(text);
  }
  return found;
}

// Each dialog: its button, the field behind its address box, a change to its
// extra controls a person might make, and what OK must then have stored.
struct DialogCase {
  int button;
  // The form field that the address box edits. Several dialogs edit the general `url` field rather
  // than one of their own, so the loop test reads and writes through this pointer.
  const TextField *address;
  // A null value means the case touches no extra controls.
  std::function<void(HWND)> change;
  // A null value means the case checks nothing beyond the address.
  std::function<void(const SiteForm &)> stored;
};

const std::vector<DialogCase> &dialogCases() {
  // Built once, on the first call, as a function-local static. Every lambda in it is captureless,
  // so the cases can be shared by every test.
  static const std::vector<DialogCase> cases = {
      {1167, &field::url,
       [](HWND d) {
         winlayer::agent::click(item(d, 1103));  // Business
         // Typing a letter into list 1104 moves its selection to an entry that begins with it; the
         // check below wants the stored path to lie under the clicked top category.
         winlayer::agent::type(item(d, 1104), "b");
       },
       [](const SiteForm &f) { EXPECT_EQ(fieldText(f, field::yahooCategory).rfind("Business_and_Economy/", 0), 0u); }},
      {1168, &field::url, [](HWND d) { winlayer::agent::type(item(d, 1216), "z"); },
       [](const SiteForm &f) { EXPECT_EQ(std::toupper(fieldText(f, field::category555)[0]), 'Z'); }},
      {1169, &field::urlExcite, nullptr, nullptr},
      {1170, &field::url, [](HWND d) { winlayer::agent::type(item(d, 1119), "n"); },
       [](const SiteForm &f) { EXPECT_EQ(infohiwayCountries[word(f, field::infohiwayCountry)][0], 'N'); }},
      {1171, &field::url, [](HWND d) { winlayer::agent::type(item(d, 1216), "("); },
       [](const SiteForm &f) { EXPECT_EQ(fieldText(f, field::mallparkCategory).rfind("(", 0), 0u); }},
      {1172, &field::url,
       [](HWND d) {
         winlayer::agent::type(item(d, 1091), "e");
         winlayer::agent::click(item(d, 1108));
         // The whole password is typed, but the check below expects only its first 9 characters,
         // "secret-pa", to be stored.
         winlayer::agent::type(item(d, 1070), "secret-password");
       },
       [](const SiteForm &f) {
         // Offset 8 is the third of the 4-byte choice words (the index tests below step by 4).
         // After "e" is typed it must hold entry 4.
         EXPECT_EQ(word(f, field::bizwizChoice + 8), 4);  // "Economic Development"
         EXPECT_EQ(word(f, field::bizwizConsumer), 1);
         EXPECT_EQ(word(f, field::bizwizBusiness), 0);
         EXPECT_EQ(fieldText(f, field::bizwizPassword), "secret-pa");
       }},
      {1173, &field::url, nullptr, nullptr},
      {1174, &field::urlHotBot, nullptr, nullptr},
      {1175, &field::urlWebCrawler, nullptr, nullptr},
      {1176, &field::urlAltaVista, nullptr, nullptr},
      {1177, &field::urlOpenText, nullptr, nullptr},
      {1178, &field::url, [](HWND d) { winlayer::agent::type(item(d, 1120), "t"); },
       [](const SiteForm &f) {
         // Box 1120 is the second category box (the boxes run from 1119, one per slot), so its
         // index lands in the word at linkstarCategory + 4. The code of that table entry must
         // begin with "TECH".
         EXPECT_EQ(std::string(kLinkstarCategories[word(f, field::linkstarCategory + 4)].code).substr(0, 4), "TECH");
       }},
      {1179, &field::urlLycos, nullptr, nullptr},
      {1193, &field::url, nullptr, nullptr},
      {1055, &field::url, nullptr, nullptr},
  };
  return cases;
}

TEST_F(EngineDialogs, OkStoresTheAddressAndTheChoicesAndCancelUndoesEveryChange) {
  for (const DialogCase &c : dialogCases()) {
    // Names the dialog's template in any failure message, since the loop covers every button.
    SCOPED_TRACE(engineDialogTemplate(c.button));
    resetToNewForm(*form);
    setText(*form, *c.address, kOldAddress);
    std::string shown;
    EXPECT_EQ(run(c.button,
                  [&](HWND d) {
                    shown = winlayer::agent::text(item(d, kEngineAddressBox));
                    replaceAddress(d, kNewAddress);
                    // The extra change comes after the address, so OK must store both together.
                    if (c.change) c.change(d);
                    winlayer::agent::click(item(d, kEngineOkButton));
                  }),
              0);
    EXPECT_EQ(shown, kOldAddress);
    EXPECT_EQ(fieldText(*form, *c.address), kNewAddress);
    if (c.stored) c.stored(*form);

    // The baseline is copied inside the dialog, not before it opens. Anything the dialog itself
    // writes when it opens (an upper-cased country, choices moved back into their lists) is then
    // part of what Cancel must leave.
    SiteForm atOpening{};
    run(c.button, [&](HWND d) {
      atOpening = *form;
      replaceAddress(d, "http://other.test/");
      if (c.change) c.change(d);
      winlayer::agent::click(item(d, kEngineCancelButton));
    });
    // Cancel must leave every byte of the form as it was at opening, not just the fields this case
    // changed.
    EXPECT_EQ(std::memcmp(atOpening.bytes, form->bytes, kSiteFormSize), 0);
    // The address stored by the earlier OK survives the cancelled edit.
    EXPECT_EQ(fieldText(*form, *c.address), kNewAddress);
  }
}

TEST_F(EngineDialogs, InfoSpaceEditsTheGeneralAddressAndLycosItsOwn) {
  // Both dedicated fields are given the old address so the checks can see which field each dialog
  // really writes.
  setText(*form, field::urlInfoSpace, kOldAddress);
  setText(*form, field::urlLycos, kOldAddress);
  run(1173, [](HWND d) {
    replaceAddress(d, kNewAddress);
    winlayer::agent::click(item(d, kEngineOkButton));
  });
  EXPECT_EQ(fieldText(*form, field::url), kNewAddress);
  // The 1173 dialog wrote `url` and left its dedicated field alone.
  EXPECT_EQ(fieldText(*form, field::urlInfoSpace), kOldAddress);

  run(1179, [](HWND d) {
    replaceAddress(d, "http://lycos.test/");
    winlayer::agent::click(item(d, kEngineOkButton));
  });
  EXPECT_EQ(fieldText(*form, field::urlLycos), "http://lycos.test/");
  // The 1179 dialog wrote its own field and left `url` as the 1173 dialog set it.
  EXPECT_EQ(fieldText(*form, field::url), kNewAddress);
}

TEST_F(EngineDialogs, ClosingFromTheTitleBarUndoesLikeCancel) {
  setText(*form, field::mallparkCategory, "(BAG) Old");
  run(1171, [](HWND d) {
    // Typing "(" would change the stored category; closing from the title bar must throw that
    // change away as Cancel does.
    winlayer::agent::type(item(d, 1216), "(");
    winlayer::agent::close(d);
  });
  EXPECT_EQ(fieldText(*form, field::mallparkCategory), "(BAG) Old");
}

TEST_F(EngineDialogs, AddressesAreCutToTheirSlot) {
  // 7 + 300 = 307 characters, longer than either slot below.
  const std::string longAddress = "http://" + std::string(300, 'a');
  run(1174, [&](HWND d) {  // HotBot: a 128-byte slot
    // Setting the text directly rather than typing puts all 307 characters into the box, so any
    // cut seen afterwards comes from storing, not from typing.
    SetDlgItemTextA(d, kEngineAddressBox, longAddress.c_str());
    winlayer::agent::click(item(d, kEngineOkButton));
  });
  // 127 characters: the 128-byte slot keeps one byte for the terminating zero.
  EXPECT_EQ(fieldText(*form, field::urlHotBot), longAddress.substr(0, 127));
  run(1177, [&](HWND d) {  // OpenText: a 1024-byte slot, but at most 253 characters
    SetDlgItemTextA(d, kEngineAddressBox, longAddress.c_str());
    winlayer::agent::click(item(d, kEngineOkButton));
  });
  EXPECT_EQ(fieldText(*form, field::urlOpenText), longAddress.substr(0, 253));
}

TEST_F(EngineDialogs, CountryDialogsUpperCaseTheCountryEvenWhenCancelled) {
  // Mixed case on purpose: the dialog must write the country back in upper case even though it is
  // then cancelled.
  setText(*form, field::country, "Germany");
  setWord(*form, field::linkstarCountry, 0);
  std::string selected;
  run(1178, [&](HWND d) {
    selected = winlayer::agent::text(item(d, 1127));
    winlayer::agent::click(item(d, kEngineCancelButton));
  });
  EXPECT_EQ(fieldText(*form, field::country), "GERMANY");
  EXPECT_EQ(selected, "GERMANY");
  EXPECT_STREQ(linkstarCountries[word(*form, field::linkstarCountry)].code, "DE");

  // A name found in no table leaves the stored index as it was, so index 5 must still be shown and
  // kept.
  setText(*form, field::country, "Atlantis");  // in no table: the index stays
  setWord(*form, field::infohiwayCountry, 5);
  run(1170, [&](HWND d) {
    selected = winlayer::agent::text(item(d, 1119));
    winlayer::agent::click(item(d, kEngineCancelButton));
  });
  EXPECT_EQ(fieldText(*form, field::country), "ATLANTIS");
  EXPECT_EQ(word(*form, field::infohiwayCountry), 5);
  EXPECT_EQ(selected, infohiwayCountries[5]);
  // The tables themselves were upper-cased by the dialog; the fixture's guard restores them
  // afterwards.
  EXPECT_STREQ(infohiwayCountries[5], "ANGOLA");
}

TEST_F(EngineDialogs, IndexesOutsideTheTablesShowNothingChosenAndTheFirstLabel) {
  for (int slot = 0; slot < field::linkstarCategoryCount; ++slot)
    setWord(*form, field::linkstarCategory + 4 * slot, slot % 2 == 0 ? 100000 : -7);
  // Index 28 also lies outside the country table, per this test's name.
  setWord(*form, field::linkstarCountry, 28);
  setWord(*form, field::bizwizChoice + 4 * 4, 24);  // the Pulse entry the box does not offer
  std::vector<std::string> labels, boxes;
  run(1178, [&](HWND d) {
    for (int slot = 0; slot < field::linkstarCategoryCount; ++slot) {
      labels.push_back(winlayer::agent::text(item(d, 1111 + slot)));
      boxes.push_back(winlayer::agent::text(item(d, 1119 + slot)));
    }
    boxes.push_back(winlayer::agent::text(item(d, 1127)));
    winlayer::agent::click(item(d, kEngineOkButton));
  });
  // One label per category slot (8), and each reads "None" when its index is outside the table.
  EXPECT_EQ(labels, std::vector<std::string>(8, "None"));
  // Eight category boxes plus the country box (1127), each showing no text.
  EXPECT_EQ(boxes, std::vector<std::string>(9, ""));
  std::string pulse;
  run(1172, [&](HWND d) {
    pulse = winlayer::agent::text(item(d, 1093));
    winlayer::agent::click(item(d, kEngineOkButton));
  });
  EXPECT_EQ(pulse, "");
}

TEST_F(EngineDialogs, BizwizTurnsChoicesOutsideTheListsIntoTheSecondEntry) {
  // A worked case of the rule. For the first two lists, -1 and 101 lie outside and become 1. For
  // lists three and four, 100 and 0 are kept. For the fifth list, -1 is kept.
  const int32_t stored[] = {-1, 101, 100, 0, -1};
  for (int list = 0; list < 5; ++list) setWord(*form, field::bizwizChoice + 4 * list, stored[list]);
  run(1172, [](HWND d) { winlayer::agent::click(item(d, kEngineOkButton)); });
  // An out-of-range index in the first two lists is replaced by 1, the second entry.
  const int32_t afterOk[] = {1, 1, 100, 0, -1};
  for (int list = 0; list < 5; ++list) EXPECT_EQ(word(*form, field::bizwizChoice + 4 * list), afterOk[list]) << list;

  for (int list = 0; list < 5; ++list) setWord(*form, field::bizwizChoice + 4 * list, -1);
  // Cancel does not restore the -1 values: the moves into range happen when the dialog opens, so
  // they stay in the form.
  run(1172, [](HWND d) { winlayer::agent::click(item(d, kEngineCancelButton)); });
  const int32_t afterCancel[] = {1, 1, 1, 1, -1};
  for (int list = 0; list < 5; ++list)
    EXPECT_EQ(word(*form, field::bizwizChoice + 4 * list), afterCancel[list]) << list;
}

TEST_F(EngineDialogs, YahooButtonsFillOnlyTheirOwnTopCategory) {
  std::vector<std::string> art, reference, outside;
  std::string category;
  run(1167, [&](HWND d) {
    winlayer::agent::click(item(d, 1100));
    art = entries(item(d, 1104), LB_GETCOUNT, LB_GETTEXT);
    winlayer::agent::click(item(d, 1112));
    reference = entries(item(d, 1104), LB_GETCOUNT, LB_GETTEXT);
    // Typing "r" picks the first Reference path. Box 1070 mirrors the choice, and OK stores the
    // same text.
    winlayer::agent::type(item(d, 1104), "r");
    category = winlayer::agent::text(item(d, 1070));
    winlayer::agent::click(item(d, kEngineOkButton));
  });
  ASSERT_EQ(art.size(), 1071u);
  for (const std::string &path : art) EXPECT_EQ(path.rfind("Arts/", 0), 0u) << path;
  ASSERT_EQ(reference.size(), 103u);
  EXPECT_EQ(reference.front().rfind("Reference/", 0), 0u);
  EXPECT_EQ(category, reference.front());
  EXPECT_EQ(fieldText(*form, field::yahooCategory), reference.front());
}

// Every sub-list is ended within its bound, holds no path twice, and also
// holds paths of other top categories.
TEST(CategoryData, SubListsAreBoundedDistinctAndMixed) {
  // The prefixes are in the same order as kYahooSubLists, so `prefixes[list]` belongs to sub-list
  // `list`.
  const char *prefixes[] = {"Ente", "Art", "Recr", "News", "Heal", "Gove", "Educ", "Comp", "Busi", "Refe"};
  std::set<std::string> all;
  size_t total = 0;
  for (int list = 0; list < kYahooSubListCount; ++list) {
    const YahooSubList &paths = kYahooSubLists[list];
    int count = 0;
    int foreign = 0;
    // A sub-list ends at its first null entry or at its bound, whichever comes first.
    while (count < paths.bound && paths.entries[count] != nullptr) {
      foreign += std::strncmp(paths.entries[count], prefixes[list], std::strlen(prefixes[list])) != 0;
      // Each path may be at most 128 characters long.
      EXPECT_LT(std::strlen(paths.entries[count]), 129u);
      all.insert(paths.entries[count++]);
    }
    // A count below the bound proves that a null ended the list inside its bound.
    EXPECT_LT(count, paths.bound) << prefixes[list];
    EXPECT_GT(foreign, 0) << prefixes[list];
    total += static_cast<size_t>(count);
  }
  // The set is shared by all the sub-lists, so this forbids a path appearing twice anywhere, not
  // only within one list.
  EXPECT_EQ(all.size(), total);
  // Strictly ascending, ignoring case, which also rules out duplicates.
  for (int at = 1; at < kCategory555Count; ++at)
    EXPECT_LT(strcasecmp(kCategories555[at - 1], kCategories555[at]), 0) << kCategories555[at];
  // Strictly ascending by byte value, so upper and lower case sort apart here.
  for (int at = 1; at < kMallparkCategoryCount; ++at)
    EXPECT_LT(std::strcmp(kMallparkCategories[at - 1], kMallparkCategories[at]), 0) << kMallparkCategories[at];
}

}  // namespace

namespace {

// Where a control's top-left corner lies in its dialog's snapshot.
POINT placeIn(HWND dialog, HWND control) {
  RECT outer{}, inner{};
  GetWindowRect(dialog, &outer);
  GetWindowRect(control, &inner);
  // Both rectangles are in screen coordinates, so their difference is the control's offset from
  // the dialog's outer corner, which is how the snapshot checks below index pixels.
  return {inner.left - outer.left, inner.top - outer.top};
}

// The first pixel of a bitmap resource of the program.
COLORREF firstPixelOf(int bitmap) {
  // The bitmap must be selected into a memory DC before GetPixel can read it.
  HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmap));
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, picture);
  const COLORREF colour = GetPixel(memory, 0, 0);
  // The bitmap is selected out again before the DC and the bitmap are deleted, because GDI does
  // not delete a bitmap that is still selected into a DC.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(picture);
  return colour;
}

// COLORREF keeps red in the low byte, while picture.at gives 0xRRGGBB. For example, RGB(0,0,128)
// is 0x800000 as a COLORREF and 0x000080 here.
uint32_t rgbOf(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

HWND logoOf(HWND dialog) {
  // SS_BITMAP is a value in the static-type field, not a single bit, so the style is masked with
  // SS_TYPEMASK before comparing. The first such child is taken, and the result is null if there
  // is none.
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) return child;
  return nullptr;
}

}  // namespace

// Three dialogs saved as PNG show their caption, their engine's logo and
// their extra controls; a few pixels are checked so that fonts may change.
TEST_F(EngineDialogs, SnapshotsShowTheLogoAndTheExtraControls) {
  struct Shot {
    int button;
    // The bitmap resource that should appear at the logo's corner.
    int logo;
    int white;  // a control whose inside is white
  };
  const Shot shots[] = {{1167, 103, kEngineAddressBox}, {1178, 140, 1119}, {1172, 133, 1070}};
  for (const Shot &shot : shots) {
    SCOPED_TRACE(engineDialogTemplate(shot.button));
    const std::string path = dir.file(std::to_string(shot.button) + ".png");
    POINT logo{}, white{}, row{};
    bool saved = false;
    run(shot.button, [&](HWND d) {
      // Only this dialog gets a chosen list row. The point is taken 30 pixels left of the list's
      // right edge and 4 pixels below its top: inside the top row but past the text, where a
      // chosen row shows only the highlight colour.
      if (shot.button == 1167) {
        winlayer::agent::click(item(d, 1100));
        winlayer::agent::type(item(d, 1104), "a");
        RECT list{};
        GetWindowRect(item(d, 1104), &list);
        row = placeIn(d, item(d, 1104));
        row.x += (list.right - list.left) - 30;
        row.y += 4;
      }
      logo = placeIn(d, logoOf(d));
      white = placeIn(d, item(d, shot.white));
      // The snapshot is taken before Cancel, while the dialog is still open.
      saved = winlayer::agent::saveSnapshot(d, path);
      winlayer::agent::click(item(d, kEngineCancelButton));
    });
    ASSERT_TRUE(saved);
    const testsupport::Picture picture = testsupport::readPng(path);
    ASSERT_GT(picture.width, 0);
    // Dark blue at mid-width, 8 pixels down: the caption bar of an active window.
    EXPECT_EQ(picture.at(picture.width / 2, 8), 0x000080u);  // the active caption
    EXPECT_EQ(picture.at(logo.x, logo.y), rgbOf(firstPixelOf(shot.logo)));
    // 4 pixels inside the control's corner, past its border.
    EXPECT_EQ(picture.at(white.x + 4, white.y + 4), 0xFFFFFFu);
    if (shot.button == 1167) {
      EXPECT_EQ(picture.at(row.x, row.y), rgbOf(GetSysColor(COLOR_HIGHLIGHT)));  // the chosen path
    }
  }
}
