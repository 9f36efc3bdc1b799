// The layer's own pictures for the system icons that message boxes show: a
// red stop sign, a question and an information balloon, a warning triangle.
// Each is a few shapes, sampled 4 x 4 times per pixel so that the edges are
// smooth; the part outside the shapes is transparent.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "icons.h"

namespace winlayer::user32 {
namespace {

constexpr int kSize = 32;
constexpr int kSamples = 4;

using Shape = std::function<bool(double x, double y)>;

struct Layer {
  Shape inside;
  uint32_t color;  // 0xRRGGBB
};

Shape circle(double cx, double cy, double radius) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape box(double left, double top, double right, double bottom) {
  return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

// A stroke of the given half width between two points.
Shape stroke(double x0, double y0, double x1, double y1, double halfWidth) {
  return [=](double x, double y) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= halfWidth * halfWidth;
  };
}

struct Vertex {
  double x, y;
};

Shape triangle(Vertex a, Vertex b, Vertex c) {
  return [=](double x, double y) {
    auto side = [&](Vertex p, Vertex q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    const double ab = side(a, b), bc = side(b, c), ca = side(c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
  };
}

// Part of a ring: from `from` to `to` degrees, clockwise from the right on screen.
Shape arc(double cx, double cy, double inner, double outer, double from, double to) {
  return [=](double x, double y) {
    const double distance = std::hypot(x - cx, y - cy);
    if (distance < inner || distance > outer) return false;
    double angle = std::atan2(y - cy, x - cx) * 180.0 / M_PI;
    if (angle < from) angle += 360.0;
    return angle <= to;
  };
}

Shape either(Shape first, Shape second) {
  return [=](double x, double y) { return first(x, y) || second(x, y); };
}

Shape grown(const Shape &shape, double by) {
  return [=](double x, double y) {
    return shape(x, y) || shape(x - by, y) || shape(x + by, y) || shape(x, y - by) || shape(x, y + by);
  };
}

std::unique_ptr<Icon> render(const std::vector<Layer> &layers) {
  auto icon = std::make_unique<Icon>();
  icon->width = icon->height = kSize;
  icon->pixels.assign(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      double red = 0, green = 0, blue = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
          // The topmost layer that covers the sample gives its colour.
          for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            if (!layer->inside(px, py)) continue;
            red += (layer->color >> 16) & 0xFF;
            green += (layer->color >> 8) & 0xFF;
            blue += layer->color & 0xFF;
            ++covered;
            break;
          }
        }
      if (covered == 0) continue;
      const auto channel = [covered](double sum) { return static_cast<uint32_t>(sum / covered + 0.5); };
      const uint32_t alpha = static_cast<uint32_t>(255 * covered / (kSamples * kSamples));
      icon->pixels[static_cast<size_t>(y) * kSize + x] =
          (alpha << 24) | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
    }
  return icon;
}

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xE00000, kDarkRed = 0x800000;
constexpr uint32_t kYellow = 0xFFE000, kBlue = 0x0000C0, kShadow = 0x808080;

std::unique_ptr<Icon> stopSign() {
  const Shape cross = either(stroke(10.5, 10.5, 21.5, 21.5, 2.2), stroke(21.5, 10.5, 10.5, 21.5, 2.2));
  return render({{circle(17.5, 17.5, 14), kShadow},
                 {circle(16, 16, 15), kDarkRed},
                 {circle(16, 16, 13.8), kRed},
                 {cross, kWhite}});
}

// A speech balloon with its tail at the lower left, for the question and the information.
std::vector<Layer> balloon() {
  const Shape body = either(circle(16, 13.5, 12.5), triangle({7, 20}, {14, 24}, {5, 31}));
  auto shadow = [body](double x, double y) { return body(x - 2, y - 1.5); };
  return {{shadow, kShadow}, {grown(body, 1.1), kBlack}, {body, kWhite}};
}

std::unique_ptr<Icon> questionMark() {
  std::vector<Layer> layers = balloon();
  layers.push_back({arc(16, 10.5, 2.2, 5.4, 170, 430), kBlue});
  layers.push_back({box(14.4, 13.5, 17.6, 18.5), kBlue});
  layers.push_back({circle(16, 21.8, 1.9), kBlue});
  return render(layers);
}

std::unique_ptr<Icon> informationSign() {
  std::vector<Layer> layers = balloon();
  layers.push_back({circle(16, 6.8, 2.1), kBlue});
  layers.push_back({box(14.2, 10.5, 17.8, 21), kBlue});
  layers.push_back({box(12.6, 10.5, 17.8, 12), kBlue});
  layers.push_back({box(12.6, 19.6, 19.4, 21.2), kBlue});
  return render(layers);
}

std::unique_ptr<Icon> warningSign() {
  const Shape outline = triangle({16, 0}, {32, 29}, {0, 29});
  const Shape inside = triangle({16, 3}, {29.4, 27.6}, {2.6, 27.6});
  auto shadow = [outline](double x, double y) { return outline(x - 1.5, y - 2); };
  return render({{shadow, kShadow},
                 {outline, kBlack},
                 {inside, kYellow},
                 {stroke(16, 10, 16, 19, 1.7), kBlack},
                 {circle(16, 23.3, 1.8), kBlack}});
}

}  // namespace

// Each picture is drawn once, on first use, and kept for the process.
const Icon *systemIcon(WORD id) {
  switch (id) {
    case 32513: {
      static const Icon *const icon = stopSign().release();
      return icon;
    }
    case 32514: {
      static const Icon *const icon = questionMark().release();
      return icon;
    }
    case 32515: {
      static const Icon *const icon = warningSign().release();
      return icon;
    }
    case 32516: {
      static const Icon *const icon = informationSign().release();
      return icon;
    }
    default: return nullptr;
  }
}

}  // namespace winlayer::user32
