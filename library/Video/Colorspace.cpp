// Colour-space formulas on floating-point triples.
#include <vrx32/imageproc.h>

#include <cmath>

void RGB2YIQ(float r, float g, float b, float *y, float *i, float *q) {
  *y = 0.299f * r + 0.587f * g + 0.114f * b;
  *i = 0.596f * r - 0.274f * g - 0.322f * b;
  *q = 0.211f * r - 0.522f * g + 0.311f * b;
}

void YIQ2RGB(float y, float i, float q, float *r, float *g, float *b) {
  *r = y + 0.956f * i + 0.623f * q;
  *g = y - 0.272f * i - 0.648f * q;
  *b = y - 1.105f * i + 1.705f * q;
}

void RGB2CMY(float r, float g, float b, float *c, float *m, float *y) {
  *c = 1.0f - r;
  *m = 1.0f - g;
  *y = 1.0f - b;
}

void CIE2RGB(float x, float y, float luminance, float *r, float *g, float *b) {
  const float X = x * luminance / y;
  const float Z = (1.0f - x - y) * luminance / y;
  *r = 2.739f * X - 1.145f * luminance - 0.424f * Z;
  *g = -1.119f * X + 2.029f * luminance + 0.033f * Z;
  *b = 0.138f * X - 0.333f * luminance + 1.105f * Z;
}

// h in degrees, s and v in 0..1. A zero saturation gives grey only for the
// undefined hue -400; otherwise the outputs are left as they were.
void HSV2RGB(float h, float s, float v, float *r, float *g, float *b) {
  if (s == 0.0f) {
    if (h == -400.0f) *r = *g = *b = v;
    return;
  }
  if (h < 0.0f) h += 360.0f;
  if (h == 360.0f)
    h = 0.0f;
  else
    h *= 0.016666668f;
  const float i = std::floor(h);
  const float f = h - i;
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  if (!(i >= 0.0f && i <= 5.0f)) return;  // a hue far outside 0..360: outputs untouched
  switch (static_cast<int>(i)) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    case 5: *r = v, *g = p, *b = q; break;
    default: break;
  }
}
