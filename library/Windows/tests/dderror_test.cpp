/*
 * Checks VRXConsoleGetDDErrorString against known codes. Every number in the table must get its
 * own non-fallback text ending with a period, and numbers between or beyond them must get
 * "Unrecognized error value.". The last-error lookup and the echo of VRXDDError are checked as
 * well.
 */
#include <vrx32.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// Adds `number` to the base used by these codes and casts the result to int; for example,
// directDraw(160) is 0x887600A0.
constexpr int directDraw(int number) { return static_cast<int>(0x88760000u + static_cast<unsigned>(number)); }
}  // namespace

TEST(DirectDrawTexts, KnownCodesGiveTheirTexts) {
  const struct {
    unsigned code;
    const char *text;
  } cases[] = {
      {0, "No error."},
      {0x80004001u, "Action not supported."},
      {0x80004005u, "Generic failure."},
      {0x8007000Eu, "DirectDraw does not have enough memory to perform the operation."},
      {0x88760000u + 380, "DirectDraw does not have enough memory to perform the operation."},
      {0x80070057u, "One or more of the parameters passed to the function are incorrect."},
      {0x88760005u, "This object is already initialized."},
      {0x88760000u + 120, "DirectDraw does not support the requested mode."},
      {0x88760000u + 160, "Operation could not be carried out because one or more surfaces are locked."},
      {0x88760000u + 180,
       "Operation could not be carried out because there is no alpha accleration hardware present or available."},
      {0x88760000u + 225,
       "Operation requires the application to have exclusive mode but the application does not have exclusive mode."},
  };
  // The failing code is streamed so that a failure names its case.
  for (const auto &c : cases) EXPECT_STREQ(VRXConsoleGetDDErrorString(static_cast<int>(c.code)), c.text) << c.code;
}

TEST(DirectDrawTexts, EveryTabledCodeHasItsOwnTextAndOthersAreUnrecognized) {
  std::set<int> numbers = {5,   10,  20,  40,  55,  90,  95,  100, 110, 120, 130, 145, 150, 160,
                           170, 180, 205, 210, 212, 215, 220, 225, 230, 240, 250, 255, 260, 280,
                           290, 310, 316, 317, 320, 330, 335, 340, 350, 360, 380, 382, 384, 387,
                           400, 410, 420, 430, 440, 450, 460, 470, 480, 490, 510, 520, 537, 540};
  // Every number from 560 to 589 is tabled, so they are added as a range.
  for (int n = 560; n <= 589; ++n) numbers.insert(n);
  const std::string unknown = "Unrecognized error value.";
  std::set<std::string> texts;
  for (int n : numbers) {
    const std::string text = VRXConsoleGetDDErrorString(directDraw(n));
    EXPECT_NE(text, unknown) << n;
    EXPECT_EQ(text.back(), '.') << n;
    texts.insert(text);
  }
  // Equal sizes mean no two tabled codes share a text.
  EXPECT_EQ(texts.size(), numbers.size());
  // These numbers fall between or outside the tabled ones, so each falls back to the unknown text.
  for (int n : {0, 1, 15, 222, 435, 500, 530, 550, 590, 1000})
    EXPECT_EQ(VRXConsoleGetDDErrorString(directDraw(n)), unknown) << n;
  // A plain code outside the base also gets the fallback text.
  EXPECT_EQ(VRXConsoleGetDDErrorString(12007), unknown);
}

TEST(DirectDrawTexts, LastErrorIsLookedUpAndDDErrorEchoesItsCode) {
  SetLastError(0x88760005u);
  EXPECT_STREQ(VRXConsoleGetLastDDErrorString(), "This object is already initialized.");
  // VRXDDError returns the code it is given.
  EXPECT_EQ(VRXDDError(directDraw(160)), directDraw(160));
}
