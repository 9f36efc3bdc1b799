// DirectDraw: the display object and plain surfaces in system memory. A
// surface either owns its memory or lives over memory the caller gave in
// lpSurface; the primary surface is the screen's framebuffer.
#include <ddraw.h>
#include <winlayer/screen.h>
#include <winlayer/surface.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Zeroing first leaves unused masks at 0; 8 bits get palette indexing and no masks, 16 bits 5-5-5
// masks (red 0x7C00), every other depth 8 bits per channel.
void describePixels(DDPIXELFORMAT &format, int bits) {
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  format.dwRGBBitCount = static_cast<DWORD>(bits);
  if (bits == 8) {
    format.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    return;
  }
  format.dwFlags = DDPF_RGB;
  if (bits == 16) {
    format.dwRBitMask = 0x7C00, format.dwGBitMask = 0x03E0, format.dwBBitMask = 0x001F;
  } else {
    format.dwRBitMask = 0xFF0000, format.dwGBitMask = 0xFF00, format.dwBBitMask = 0xFF;
  }
}

// Exactly the depths describePixels knows how to describe.
bool validBits(DWORD bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

class Surface final : public IDirectDrawSurface {
 public:
  // The description is copied; lpSurface still points at memory this surface does not own until
  // own() is called.
  explicit Surface(const DDSURFACEDESC &description) : description_(description) {}
  // Points lpSurface at a zero-filled buffer freed with the surface; surfaces over the framebuffer
  // or caller memory never call this.
  void own(size_t bytes) {
    memory_.assign(bytes, 0);
    description_.lpSurface = memory_.data();
  }

  // Every interface request is refused, even IUnknown; the out pointer is nulled when given.
  HRESULT WINAPI QueryInterface(REFIID, void **object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  // The count starts at 1, the reference handed to the creator.
  ULONG WINAPI AddRef() override { return ++references_; }
  ULONG WINAPI Release() override {
    ULONG left = --references_;
    // The destructor is private, so Release reaching 0 is the only way a surface is freed.
    if (left == 0) delete this;
    return left;
  }
  HRESULT WINAPI GetSurfaceDesc(LPDDSURFACEDESC description) override {
    if (!description || description->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    *description = description_;
    return DD_OK;
  }
  HRESULT WINAPI Lock(LPRECT area, LPDDSURFACEDESC description, DWORD, HANDLE) override {
    if (!description || description->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    *description = description_;
    // Without an area the returned lpSurface is the start of the memory.
    if (area) {
      if (area->left < 0 || area->top < 0 || area->left >= area->right || area->top >= area->bottom ||
          static_cast<DWORD>(area->right) > description_.dwWidth ||
          static_cast<DWORD>(area->bottom) > description_.dwHeight)
        return DDERR_INVALIDRECT;
      // With top 2, left 10, pitch 2560 and 32 bits: 2 * 2560 + 10 * 4 = 5160 bytes in.
      size_t offset = static_cast<size_t>(area->top) * description_.lPitch +
                      static_cast<size_t>(area->left) * (description_.ddpfPixelFormat.dwRGBBitCount / 8);
      description->lpSurface = static_cast<BYTE *>(description_.lpSurface) + offset;
    }
    // Locks are counted and nest: Lock never refuses an already locked surface, and Unlock fails
    // only at 0.
    ++locks_;
    return DD_OK;
  }
  HRESULT WINAPI Unlock(LPVOID) override {
    if (locks_ == 0) return DDERR_NOTLOCKED;
    --locks_;
    return DD_OK;
  }
  // Memory here is never lost, so both report success.
  HRESULT WINAPI IsLost() override { return DD_OK; }
  HRESULT WINAPI Restore() override { return DD_OK; }

 private:
  ~Surface() = default;
  DDSURFACEDESC description_;
  std::vector<BYTE> memory_;
  std::atomic<ULONG> references_{1};
  int locks_ = 0;
};

class DirectDraw final : public IDirectDraw {
 public:
  HRESULT WINAPI QueryInterface(REFIID, void **object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG WINAPI AddRef() override { return ++references_; }
  ULONG WINAPI Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // The result is nulled before further checks so each failure leaves it null.
  HRESULT WINAPI CreateSurface(LPDDSURFACEDESC asked, LPDIRECTDRAWSURFACE *result, IUnknown *outer) override {
    if (!result) return DDERR_INVALIDPARAMS;
    *result = nullptr;
    // DDSD_CAPS is required, aggregation refused and dwSize must match exactly.
    if (!asked || asked->dwSize != sizeof(DDSURFACEDESC) || outer || !(asked->dwFlags & DDSD_CAPS))
      return DDERR_INVALIDPARAMS;
    DDSURFACEDESC description = *asked;
    winlayer::screen::Settings screen = winlayer::screen::current();
    // The primary ignores the asked size and format: framebuffer size at 32 bits, pitch width * 4,
    // so 640 pixels give 2560 bytes.
    if (description.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) {
      winlayer::gdi::Surface *framebuffer = winlayer::gdi::screenSurface();
      description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_LPSURFACE;
      description.dwWidth = static_cast<DWORD>(winlayer::gdi::surfaceWidth(framebuffer));
      description.dwHeight = static_cast<DWORD>(winlayer::gdi::surfaceHeight(framebuffer));
      description.lPitch = static_cast<LONG>(description.dwWidth * 4);
      description.lpSurface = winlayer::gdi::surfacePixels(framebuffer);
      describePixels(description.ddpfPixelFormat, 32);
      *result = new Surface(description);
      return DD_OK;
    }
    // Besides the primary, only offscreen plain surfaces are made.
    if (!(description.ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN)) return DDERR_INVALIDCAPS;
    if ((description.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || description.dwWidth == 0 ||
        description.dwHeight == 0 || description.dwWidth > 65536 || description.dwHeight > 65536)
      return DDERR_INVALIDPARAMS;
    // The screen's depth applies unless a pixel format is given.
    int bits = screen.bitsPerPixel;
    if (description.dwFlags & DDSD_PIXELFORMAT) {
      if (!validBits(description.ddpfPixelFormat.dwRGBBitCount)) return DDERR_INVALIDPIXELFORMAT;
      bits = static_cast<int>(description.ddpfPixelFormat.dwRGBBitCount);
    }
    describePixels(description.ddpfPixelFormat, bits);
    // Rows round up to 4 bytes: 3 pixels at 24 bits are 9 bytes, giving 12; 64 bits keep 65536
    // pixels at 32 bits from wrapping.
    uint64_t rowBytes = (uint64_t{description.dwWidth} * bits / 8 + 3) & ~uint64_t{3};
    if (description.dwFlags & DDSD_PITCH) {
      // A given pitch only needs to hold one unrounded row, so 3 pixels at 24 bits accept 9.
      if (description.lPitch <= 0 ||
          static_cast<uint64_t>(description.lPitch) < uint64_t{description.dwWidth} * bits / 8)
        return DDERR_INVALIDPARAMS;
      rowBytes = static_cast<uint64_t>(description.lPitch);
    }
    uint64_t bytes = rowBytes * description.dwHeight;
    // The 1 GiB cap turns 65536 by 65536 at 32 bits, 16 GiB, into DDERR_OUTOFMEMORY before any
    // allocation.
    if (bytes > (uint64_t{1} << 30)) return DDERR_OUTOFMEMORY;
    description.lPitch = static_cast<LONG>(rowBytes);
    // Any video memory request becomes system memory.
    description.ddsCaps.dwCaps = (description.ddsCaps.dwCaps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
    description.dwFlags |= DDSD_PITCH | DDSD_PIXELFORMAT;
    auto *surface = new Surface(description);
    // Memory handed over in lpSurface is used as it is; otherwise the surface has its own.
    if (description.lpSurface)
      description.dwFlags |= DDSD_LPSURFACE;
    else
      surface->own(static_cast<size_t>(bytes));
    *result = surface;
    return DD_OK;
  }

  HRESULT WINAPI GetDisplayMode(LPDDSURFACEDESC description) override {
    if (!description || description->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    winlayer::screen::Settings screen = winlayer::screen::current();
    std::memset(description, 0, sizeof *description);
    description->dwSize = sizeof *description;
    description->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    description->dwWidth = static_cast<DWORD>(screen.width);
    description->dwHeight = static_cast<DWORD>(screen.height);
    // Rounded up to 4 bytes: 1366 pixels at 24 bits are 4098 bytes, giving 4100.
    description->lPitch = static_cast<LONG>(((screen.width * screen.bitsPerPixel / 8) + 3) & ~3);
    describePixels(description->ddpfPixelFormat, screen.bitsPerPixel);
    return DD_OK;
  }

  // Any window and flags are accepted without effect.
  HRESULT WINAPI SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }

 private:
  ~DirectDraw() = default;
  std::atomic<ULONG> references_{1};
};

}  // namespace

HRESULT WINAPI DirectDrawCreate(GUID *driver, LPDIRECTDRAW *object, IUnknown *outer) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  // Besides the display (null), only the two pseudo-drivers "emulation only" and "hardware only" exist.
  auto value = reinterpret_cast<uintptr_t>(driver);
  // A real GUID pointer is above 2, so naming a specific driver fails just as aggregation does.
  if (outer || value > 2) return DDERR_INVALIDPARAMS;
  *object = new DirectDraw;
  return DD_OK;
}
