// Brightness, contrast and smoothing at the screen depth: 16-bit 5-5-5 words
// or 24-bit bytes; other depths are left alone.
#include <vrx32/convert.h>
#include <vrx32/imageproc.h>
#include <vrx32/system.h>

#include <vector>

#include "../Image/Whandlerecord.h"

namespace {

struct Rgb {
  int red, green, blue;
};

// Each 5-bit field lands in the top of a byte with its low three bits zero, so 0x7FFF expands to
// 248, 248, 248.
inline Rgb expand(unsigned c) { return {int((c & 0x7C00) >> 7), int((c & 0x3E0) >> 2), int((c & 0x1F) << 3)}; }

inline unsigned pack(const Rgb &p) {
  // Keeps the top five bits of each channel, so values must already lie in 0..255. Bit 15 of the
  // word comes out clear.
  return ((unsigned(p.red) & 0xF8) << 7) | ((unsigned(p.green) & 0xF8) << 2) | (unsigned(p.blue) >> 3);
}

// Words are little-endian byte pairs.
inline unsigned loadWord(const BYTE *at) { return at[0] | (at[1] << 8); }
inline void storeWord(BYTE *at, unsigned word) {
  at[0] = static_cast<BYTE>(word);
  at[1] = static_cast<BYTE>(word >> 8);
}

size_t pixelCount(const WHANDLE *handle) {
  // Counts pixels, not bytes. The loops below walk width x height pixels as one run of 2 or 3
  // bytes each after unpadRows.
  return static_cast<size_t>(handle->bm->bmWidth) * static_cast<size_t>(handle->bm->bmHeight);
}

// Brings the handle to the screen depth; false unless it reached 16 or 24 bits there.
bool atScreenDepth(WHANDLE *handle, int screen, bool ajust24) {
  if (screen == 16)
    VRXAjustPalette(handle, 16);
  else if (screen == 24 && ajust24)
    VRXAjustPalette24(handle);
  else if (screen == 24)
    VRXAjustPalette(handle, 24);
  else
    return false;
  if (handle->bm->bmBitsPixel != screen) return false;
  vrx::unpadRows(handle);
  return true;
}

template <typename Change>
void forEachWord(WHANDLE *handle, Change change) {
  BYTE *at = handle->bits;
  for (size_t k = pixelCount(handle); k > 0; --k, at += 2) {
    Rgb p = expand(loadWord(at));
    change(p.red);
    change(p.green);
    change(p.blue);
    storeWord(at, pack(p));
  }
}

template <typename Change>
void forEachByte(WHANDLE *handle, Change change) {
  BYTE *at = handle->bits;
  for (size_t k = pixelCount(handle) * 3; k > 0; --k, ++at) {
    int value = *at;
    change(value);
    *at = static_cast<BYTE>(value);
  }
}

}  // namespace

int VRXDPBrightness(WHANDLE *handle, int delta) {
  if (handle == nullptr) return 0;
  const int screen = VRXInfos.bits_per_pixel;
  // The repacking of 16-bit words clears their unused top bit, so a delta of
  // 0 must not touch the pixels at all.
  if (!atScreenDepth(handle, screen, true) || delta == 0) return 0;
  // Clamps only in the direction of delta: 250 with delta 10 becomes 255, and 5 with delta -10
  // becomes 0.
  const auto change = [delta](int &value) {
    value += delta;
    if (delta > 0 && value > 255) value = 255;
    if (delta < 0 && value < 0) value = 0;
  };
  if (screen == 16)
    forEachWord(handle, change);
  else
    forEachByte(handle, change);
  return 0;
}

void VRXDPContrast(WHANDLE *handle, float factor) {
  if (handle == nullptr) return;
  const int screen = VRXInfos.bits_per_pixel;
  if (!atScreenDepth(handle, screen, true)) return;
  if (screen == 16) {
    // At 16 bits the value is scaled rather than shifted. Factor 150 gives k = 2, so 100 becomes
    // 200. Factor -150 divides instead, so 100 becomes 50. A k between -1 and 1 leaves the pixels
    // unchanged.
    const float k = factor * 0.013333334f;
    if (k > 1.0f) {
      forEachWord(handle, [k](int &value) {
        const float product = float(value) * k;
        value = product > 255.0f ? 255 : int(product);
      });
    } else if (-k > 1.0f) {
      forEachWord(handle, [k](int &value) { value = int(float(value) / -k); });
    }
    return;
  }
  // At 24 bits the factor is added or subtracted and the result is clamped to 0..255: factor 10
  // takes 250 to 255. Factor 0 changes nothing.
  if (factor > 0) {
    forEachByte(handle, [factor](int &value) {
      const float sum = float(value) + factor;
      value = sum > 255.0f ? 255 : int(sum);
    });
  } else if (factor < 0) {
    forEachByte(handle, [factor](int &value) {
      const float difference = float(value) - -factor;
      value = difference < 0.0f ? 0 : int(difference);
    });
  }
}

void VRXDPSmoothing(WHANDLE *handle) {
  if (handle == nullptr) return;
  const int screen = VRXInfos.bits_per_pixel;
  // Unlike brightness and contrast, a 24-bit screen converts here through VRXAjustPalette(handle,
  // 24).
  if (!atScreenDepth(handle, screen, false)) return;
  const size_t count = pixelCount(handle);
  // With fewer than three pixels there is no inner pixel to smooth.
  if (count < 3) return;
  // The pixels run as one stream: rows are not kept apart.
  std::vector<Rgb> before(count);
  // Every mean reads from this copy, so pixels already written do not feed their neighbours.
  if (screen == 16) {
    for (size_t k = 0; k < count; ++k) before[k] = expand(loadWord(handle->bits + 2 * k));
  } else {
    for (size_t k = 0; k < count; ++k) {
      const BYTE *p = handle->bits + 3 * k;
      before[k] = {p[2], p[1], p[0]};
    }
  }
  for (size_t k = 1; k + 1 < count; ++k) {
    const Rgb &a = before[k - 1], &b = before[k], &c = before[k + 1];
    // Weights are 1-2-1 over four: red values 0, 100, 200 give (0 + 200 + 200) / 4 = 100. The
    // first and last pixels keep their values.
    const Rgb mean{(a.red + 2 * b.red + c.red) / 4, (a.green + 2 * b.green + c.green) / 4,
                   (a.blue + 2 * b.blue + c.blue) / 4};
    if (screen == 16) {
      storeWord(handle->bits + 2 * k, pack(mean));
    } else {
      BYTE *p = handle->bits + 3 * k;
      // 24-bit pixels are stored blue, green, red.
      p[0] = static_cast<BYTE>(mean.blue);
      p[1] = static_cast<BYTE>(mean.green);
      p[2] = static_cast<BYTE>(mean.red);
    }
  }
}
