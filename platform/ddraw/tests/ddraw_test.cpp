/*
 * Tests the DirectDraw layer through its public calls: a plain system-memory surface laid over the
 * caller's memory or given its own, locking all or part of it, refusing malformed descriptions,
 * and reporting the display mode set through the screen settings. Each test creates its own
 * DirectDraw object and releases it before it ends.
 */
#include <ddraw.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills a zeroed description for an offscreen plain surface in system memory; a memory of nullptr
// asks the surface to allocate its own, and tests spoil single fields afterwards to make it
// invalid.
DDSURFACEDESC plainDescription(DWORD width, DWORD height, void *memory) {
  DDSURFACEDESC description{};
  description.dwSize = sizeof description;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.dwWidth = width;
  description.dwHeight = height;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  description.lpSurface = memory;
  return description;
}

}  // namespace

TEST(DirectDraw, CreatesAPlainSurfaceOverTheCallersMemory) {
  LPDIRECTDRAW directDraw = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  // Sized for three rows at the pitch of 12 that the lock is expected to report.
  std::vector<BYTE> pixels(12 * 3, 0);
  DDSURFACEDESC description = plainDescription(3, 3, pixels.data());  // 24 bits: rows of 9 + 3 bytes
  LPDIRECTDRAWSURFACE surface = nullptr;
  ASSERT_EQ(directDraw->CreateSurface(&description, &surface, nullptr), DD_OK);
  ASSERT_NE(surface, nullptr);
  DDSURFACEDESC locked{};
  locked.dwSize = sizeof locked;
  ASSERT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(locked.lpSurface, pixels.data());
  EXPECT_EQ(locked.lPitch, 12);
  EXPECT_EQ(locked.ddpfPixelFormat.dwRGBBitCount, 24u);
  // Byte 13 is the second byte of row 1's first pixel; finding it in pixels afterwards shows the
  // lock handed out the caller's buffer itself.
  static_cast<BYTE *>(locked.lpSurface)[13] = 0x5A;
  EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
  // A second Unlock with no Lock in between must fail.
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  EXPECT_EQ(pixels[13], 0x5A);
  RECT part{1, 1, 3, 3};
  ASSERT_EQ(surface->Lock(&part, &locked, DDLOCK_WAIT, nullptr), DD_OK);
  // Locking from (1,1) points at row 1 times pitch 12 plus column 1 times 3 bytes, which gives
  // offset 15.
  EXPECT_EQ(locked.lpSurface, pixels.data() + 12 + 3);
  surface->Unlock(nullptr);
  RECT outside{2, 2, 4, 4};
  // A right and bottom of 4 lie past the 3×3 surface, so the lock is refused.
  EXPECT_EQ(surface->Lock(&outside, &locked, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(directDraw->Release(), 0u);
}

TEST(DirectDraw, SurfacesWithoutMemoryGetTheirOwn) {
  LPDIRECTDRAW directDraw = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  DDSURFACEDESC description = plainDescription(5, 2, nullptr);
  LPDIRECTDRAWSURFACE surface = nullptr;
  ASSERT_EQ(IDirectDraw_CreateSurface(directDraw, &description, &surface, nullptr), DD_OK);
  DDSURFACEDESC got{};
  got.dwSize = sizeof got;
  ASSERT_EQ(surface->GetSurfaceDesc(&got), DD_OK);
  ASSERT_NE(got.lpSurface, nullptr);
  // Index lPitch × 2 − 1 is the last byte of the second row, so the own allocation must cover the
  // full pitch of both rows.
  static_cast<BYTE *>(got.lpSurface)[got.lPitch * 2 - 1] = 1;  // the last byte is ours to write
  IDirectDrawSurface_Release(surface);
  IDirectDraw_Release(directDraw);
}

TEST(DirectDraw, RefusesBadDescriptions) {
  LPDIRECTDRAW directDraw = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  // Starts non-null so the check below proves each failing CreateSurface writes nullptr back.
  LPDIRECTDRAWSURFACE surface = reinterpret_cast<LPDIRECTDRAWSURFACE>(1);
  struct Case {
    const char *name;
    DDSURFACEDESC description;
    HRESULT expected;
  } cases[] = {
      {"wrong size", plainDescription(2, 2, nullptr), DDERR_INVALIDPARAMS},
      {"no width", plainDescription(0, 2, nullptr), DDERR_INVALIDPARAMS},
      {"too wide", plainDescription(70000, 2, nullptr), DDERR_INVALIDPARAMS},
      {"too big", plainDescription(65536, 65536, nullptr), DDERR_OUTOFMEMORY},
      {"no caps", plainDescription(2, 2, nullptr), DDERR_INVALIDPARAMS},
      {"unknown kind", plainDescription(2, 2, nullptr), DDERR_INVALIDCAPS},
  };
  // Each case starts valid and is spoiled here by index, so these indices must follow the order of
  // the table.
  cases[0].description.dwSize = 4;
  cases[4].description.dwFlags &= ~DDSD_CAPS;
  cases[5].description.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
  // The "too big" case asks for 65536 × 65536 pixels, 2^32, which wraps to zero in 32-bit
  // arithmetic; it must still fail as out of memory.
  for (Case &c : cases) {
    EXPECT_EQ(directDraw->CreateSurface(&c.description, &surface, nullptr), c.expected) << c.name;
    EXPECT_EQ(surface, nullptr) << c.name;
  }
  EXPECT_EQ(directDraw->CreateSurface(nullptr, &surface, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
  directDraw->Release();
}

TEST(DirectDraw, DisplayModeFollowsTheScreen) {
  // Kept so the screen is put back at the end for later tests.
  winlayer::screen::Settings saved = winlayer::screen::current();
  winlayer::screen::configure(800, 600, 16);
  LPDIRECTDRAW directDraw = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
  DDSURFACEDESC mode{};
  mode.dwSize = sizeof mode;
  ASSERT_EQ(directDraw->GetDisplayMode(&mode), DD_OK);
  EXPECT_EQ(mode.dwWidth, 800u);
  EXPECT_EQ(mode.dwHeight, 600u);
  EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
  // 0x7C00 puts red in bits 10 to 14, the 5-5-5 layout of 16-bit pixels.
  EXPECT_EQ(mode.ddpfPixelFormat.dwRBitMask, 0x7C00u);
  directDraw->Release();
  winlayer::screen::configure(saved.width, saved.height, saved.bitsPerPixel);
}
