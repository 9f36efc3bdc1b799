// The mouse calls on the layer's cursor.
#include <vrx32/timer.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

TEST(Mouse, DisplayCounterFollowsOnAndOff) {
  const int start = VRXMouseOn() - 1;
  EXPECT_EQ(VRXMouseOff(), start);
  EXPECT_EQ(VRXMouseOff(), start - 1);
  EXPECT_EQ(VRXMouseOn(), start);
}

TEST(Mouse, PositionIsTheLayersPointer) {
  ASSERT_TRUE(SetCursorPos(321, 123));
  EXPECT_EQ(VRXGetMouseX(), 321);
  EXPECT_EQ(VRXGetMouseY(), 123);
}

TEST(Mouse, SetReturnsThePreviousCursorAndFreeDestroysOnce) {
  // A cursor of its own: the one LoadCursorA gives is shared and outlives any free.
  auto arrow = static_cast<HCURSOR>(CopyImage(LoadCursorA(nullptr, IDC_ARROW), IMAGE_CURSOR, 0, 0, 0));
  ASSERT_NE(arrow, nullptr);
  HCURSOR before = VRXSetMouse(arrow);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(VRXSetMouse(before), arrow);
  EXPECT_EQ(VRXFreeMouse(arrow), TRUE);
  EXPECT_EQ(VRXFreeMouse(arrow), FALSE);
}

TEST(Mouse, LoadFailsOnMissingOrBadFiles) {
  testsupport::TempDir folder;
  testsupport::writeFile(folder.file("bad.cur"), "not a cursor");
  EXPECT_EQ(VRXLoadMouse(folder.file("missing.cur").c_str()), nullptr);
  EXPECT_EQ(VRXLoadMouse(folder.file("bad.cur").c_str()), nullptr);
}
