/*
 * Checks the global memory calls: a fixed block is its own pointer, a moveable block is reached by
 * locking its handle and keeps its content when grown, a fixed block grows only when allowed to
 * move, and freed or foreign handles are refused.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, FixedBlockIsItsOwnPointerAndZeroInitWorks) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_EQ(GlobalSize(block), 100u);
  auto *bytes = static_cast<unsigned char *>(block);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(bytes[i], 0);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, MoveableBlockLocksAndGrowsKeepingContent) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_NE(block, nullptr);
  auto *bytes = static_cast<char *>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  // A moveable block's handle is distinct from the address that locking returns.
  EXPECT_NE(static_cast<void *>(bytes), block);
  std::memcpy(bytes, "abcdefgh", 8);
  GlobalUnlock(block);
  // Growing from 8 to 4096 bytes keeps the same handle, and GMEM_ZEROINIT clears the added bytes,
  // which the check on byte 4095 confirms.
  ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_ZEROINIT), block);
  EXPECT_EQ(GlobalSize(block), 4096u);
  bytes = static_cast<char *>(GlobalLock(block));
  EXPECT_EQ(std::memcmp(bytes, "abcdefgh", 8), 0);
  EXPECT_EQ(bytes[4095], 0);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, FixedBlockGrowsOnlyWhenAllowedToMove) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
  // Without GMEM_MOVEABLE the 16-byte block may not move, so growing it to 1 MiB fails with
  // ERROR_NOT_ENOUGH_MEMORY.
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HGLOBAL moved = GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalSize(moved), static_cast<SIZE_T>(1 << 20));
  GlobalFree(moved);
}

TEST(GlobalMemory, StaleAndForeignHandlesAreRefused) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  GlobalFree(block);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  // A failed GlobalFree hands back the handle it was given.
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  int local = 0;
  // The address of a stack variable is not a block, so its size reads as zero.
  EXPECT_EQ(GlobalSize(&local), 0u);
}
