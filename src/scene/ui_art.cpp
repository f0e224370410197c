#include "scene/ui_art.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "scene/art.h"

namespace cr::scene {
namespace {

constexpr int BACKGROUND_PIXELS_WIDE = 270;
constexpr int BACKGROUND_PIXELS_HIGH = 480;
constexpr int ICON_PIXELS = 128;

constexpr Color BACKGROUND_TOP{0.105f, 0.115f, 0.225f, 1};
constexpr Color BACKGROUND_BOTTOM{0.030f, 0.034f, 0.075f, 1};

// std::clamp(v, 0, 1) to the bit (NaN and -0 included), written with values rather than references so
// that loops over rows of pixels go into vector registers.
float Clamp01(float v) {
    const float low = v < 0.0f ? 0.0f : v;
    return 1.0f < low ? 1.0f : low;
}

float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Signed distances in icon units: the icon spans [-1, 1] on both axes, negative inside.
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Len(Vec2 a) { return std::sqrt(Dot(a, a)); }

// Any simple polygon (vertices in order).
template <std::size_t N>
float Polygon(Vec2 p, const std::array<Vec2, N>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// An arc of a circle of radius r from angle a0 to a1 (radians, counter-clockwise), round ends.
float Arc(Vec2 p, float r, float a0, float a1, float halfThickness) {
    float a = std::atan2(p.y, p.x);
    while (a < a0) a += 2 * PI;
    if (a <= a1) return std::fabs(Len(p) - r) - halfThickness;
    const Vec2 e0{r * std::cos(a0), r * std::sin(a0)}, e1{r * std::cos(a1), r * std::sin(a1)};
    return std::min(Len(p - e0), Len(p - e1)) - halfThickness;
}

float PlayShape(Vec2 p) {
    // Its middle a little right of the box's, where the eye puts the middle of a triangle.
    const std::array<Vec2, 3> tri{Vec2{-0.40f, 0.62f}, Vec2{-0.40f, -0.62f}, Vec2{0.68f, 0}};
    return Polygon(p, tri) - 0.07f;
}

float RetryShape(Vec2 p) {
    constexpr float r = 0.56f, half = 0.11f;
    const float a0 = 80 * DEG_TO_RAD, a1 = (360 + 10) * DEG_TO_RAD;
    const float ring = Arc(p, r, a0, a1, half);
    // The head at the top end, pointing the way the arrow turns (clockwise).
    const Vec2 at{r * std::cos(a0), r * std::sin(a0)};
    const Vec2 radial{std::cos(a0), std::sin(a0)};
    const Vec2 along{std::sin(a0), -std::cos(a0)};
    const std::array<Vec2, 3> head{at + radial * 0.30f - along * 0.06f, at + along * 0.36f,
                                   at - radial * 0.30f - along * 0.06f};
    return Union(ring, Polygon(p, head) - 0.03f);
}

float HomeShape(Vec2 p) {
    const std::array<Vec2, 3> roof{Vec2{-0.80f, 0.02f}, Vec2{0.80f, 0.02f}, Vec2{0, 0.74f}};
    const float house = Union(Polygon(p, roof) - 0.05f, art::RoundedBox(p, {0, -0.36f}, {0.52f, 0.42f}, 0.06f));
    return Subtract(house, art::RoundedBox(p, {0, -0.50f}, {0.15f, 0.30f}, 0.05f));
}

float GearShape(Vec2 p) {
    constexpr int teeth = 8;
    constexpr float sector = 2 * PI / teeth;
    const float a = std::atan2(p.y, p.x);
    const float local = std::fmod(a + sector * 0.5f + 4 * PI, sector) - sector * 0.5f;
    const float len = Len(p);
    const Vec2 q{len * std::cos(local), len * std::sin(local)};
    const float tooth = art::RoundedBox(q, {0.70f, 0}, {0.18f, 0.15f}, 0.05f);
    const float body = Union(art::Circle(p, {}, 0.58f), tooth);
    return Subtract(body, art::Circle(p, {}, 0.24f));
}

float InfoShape(Vec2 p) {
    return Union(art::Circle(p, {0, 0.52f}, 0.15f), art::RoundedBox(p, {0, -0.22f}, {0.12f, 0.44f}, 0.08f));
}

float BackShape(Vec2 p) {
    constexpr float half = 0.10f;
    const Vec2 tip{-0.62f, 0};
    const float shaft = art::Capsule(p, tip, {0.62f, 0}, half);
    const float upper = art::Capsule(p, tip, {-0.14f, 0.48f}, half);
    const float lower = art::Capsule(p, tip, {-0.14f, -0.48f}, half);
    return Union(shaft, Union(upper, lower));
}

// Two upright bars.
float PauseShape(Vec2 p) {
    const Vec2 bar{0.15f, 0.56f};
    return Union(art::RoundedBox(p, {-0.27f, 0}, bar, 0.06f), art::RoundedBox(p, {0.27f, 0}, bar, 0.06f));
}

// One pixel of soft edge.
template <class Shape>
std::shared_ptr<const Sprite> MakeIcon(Icon icon, Shape shape) {
    constexpr float pixelsPerIconUnit = ICON_PIXELS * 0.5f;
    constexpr float soft = 1.0f / pixelsPerIconUnit;
    // Painted when first drawn: most icons are on screens not shown at start.
    auto image = art::PaintShapeLater(ICON_PIXELS, ICON_PIXELS, pixelsPerIconUnit, soft, shape,
                                 [](float d) { return Color{1, 1, 1, art::Cover(d, soft)}; });
    static constexpr std::array<const char*, 7> names{"play icon", "retry icon", "home icon", "gear icon",
                                                      "info icon", "back icon", "pause icon"};
    return Sprite::Whole(std::move(image), ICON_PIXELS, names[static_cast<std::size_t>(icon)]);
}

// Each icon's loop with its own shape compiled in.
std::shared_ptr<const Sprite> MakeIcon(Icon icon) {
    switch (icon) {
        case Icon::Play: break;
        case Icon::Retry: return MakeIcon(icon, [](Vec2 p) { return RetryShape(p); });
        case Icon::Home: return MakeIcon(icon, [](Vec2 p) { return HomeShape(p); });
        case Icon::Gear: return MakeIcon(icon, [](Vec2 p) { return GearShape(p); });
        case Icon::Info: return MakeIcon(icon, [](Vec2 p) { return InfoShape(p); });
        case Icon::Back: return MakeIcon(icon, [](Vec2 p) { return BackShape(p); });
        case Icon::Pause: return MakeIcon(icon, [](Vec2 p) { return PauseShape(p); });
    }
    return MakeIcon(icon, [](Vec2 p) { return PlayShape(p); });
}

// A fixed hash of the pixel, for dithering: the same picture every run.
float Noise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f - 0.5f;
}

// The background's rows `fromRow` to `toRow` (exclusive, counted from the bottom) into `image`; `cover`
// (0..1 by the row's v, -1 bottom .. 1 top) gives their alpha.
template <class Cover>
[[gnu::always_inline]] inline void PaintBackgroundRows(const Cover& cover, Image& image, int fromRow, int toRow) {
    const float w = BACKGROUND_PIXELS_WIDE, h = BACKGROUND_PIXELS_HIGH;
    // The across term of the distance from the middle, once per column.
    std::array<float, BACKGROUND_PIXELS_WIDE> uu{};
    for (int x = 0; x < BACKGROUND_PIXELS_WIDE; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / w * 2 - 1;  // -1 .. 1 across
        uu[static_cast<std::size_t>(x)] = u * u * 0.8f;
    }
    // A row at a time, each step a plain loop over the row the compiler does in vector registers: the
    // same arithmetic in the same order per pixel as one pixel at a time, so the same bytes, in a
    // fraction of the time (the picture is made before the first frame).
    std::array<float, BACKGROUND_PIXELS_WIDE> k{}, dither{};
    const auto byte = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };  // as art::Put
    for (int y = fromRow; y < toRow; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / h * 2 - 1;  // -1 bottom .. 1 top
        const float t = SmoothStep(-1.1f, 1.1f, v);
        const Color row = Lerp(BACKGROUND_BOTTOM, BACKGROUND_TOP, t);
        const float vv = v * v * 0.55f;
        const std::uint8_t alpha = byte(cover(v));
        for (std::size_t x = 0; x < k.size(); ++x) {
            // A faint lift in the middle, where the ring and the menus stand; darker towards the corners.
            const float r = std::sqrt(uu[x] + vv);
            const float lift = 1 + 0.18f * (1 - SmoothStep(0.0f, 0.9f, r));
            const float vignette = 1 - 0.42f * SmoothStep(0.55f, 1.35f, r);
            k[x] = lift * vignette;
        }
        // Dark gradients band in 8 bits; half a level of noise hides the steps.
        for (std::size_t x = 0; x < dither.size(); ++x) dither[x] = Noise(static_cast<int>(x), y) / 255.0f;
        std::uint8_t* out = image.Pixel(0, y - fromRow);
        // A pixel's four bytes stored at once, red first in memory: byte by byte, the stores were most of
        // the row's time.
        static_assert(std::endian::native == std::endian::little);
        for (std::size_t x = 0; x < k.size(); ++x) {
            const std::uint32_t r = byte(Clamp01(row.r * k[x] + dither[x]));
            const std::uint32_t g = byte(Clamp01(row.g * k[x] + dither[x]));
            const std::uint32_t b = byte(Clamp01(row.b * k[x] + dither[x]));
            const std::uint32_t pixel = r | g << 8 | b << 16 | std::uint32_t{alpha} << 24;
            std::memcpy(out + x * 4, &pixel, sizeof pixel);
        }
    }
}

#if defined(__x86_64__)
// The same loops eight pixels a step where the machine has AVX2 (the noise's multiplications too):
// the same operations on every pixel in the same order, so the same bytes (no fused multiply-adds).
template <class Cover>
__attribute__((target("avx2"))) void PaintBackgroundRowsAvx2(const Cover& cover, Image& image, int fromRow, int toRow) {
    PaintBackgroundRows(cover, image, fromRow, toRow);
}
#endif

template <class Cover>
std::shared_ptr<const Sprite> PaintBackground(Cover cover, const char* name, bool vector, int fromRow = 0,
                                              int toRow = BACKGROUND_PIXELS_HIGH) {
    auto image = std::make_shared<Image>(BACKGROUND_PIXELS_WIDE, toRow - fromRow);
#if defined(__x86_64__)
    if (vector && __builtin_cpu_supports("avx2")) PaintBackgroundRowsAvx2(cover, *image, fromRow, toRow);
    else PaintBackgroundRows(cover, *image, fromRow, toRow);
#else
    (void)vector;
    PaintBackgroundRows(cover, *image, fromRow, toRow);
#endif
    return Sprite::Whole(std::move(image), BACKGROUND_PIXELS_HIGH / BACKGROUND_HEIGHT, name);
}

}  // namespace

std::shared_ptr<const Sprite> PaintBackgroundNow(bool vector) {
    return PaintBackground([](float) { return 1.0f; }, "background", vector);
}

std::shared_ptr<const Sprite> BackgroundSprite() {
    static const std::shared_ptr<const Sprite> sprite = PaintBackgroundNow(true);
    return sprite;
}

BackgroundBand BackgroundCoverBand(bool top, float viewHalfHeight, float clearHalfHeight, float fade, bool vector) {
    const float h = BACKGROUND_PIXELS_HIGH;
    // Rows beyond |v| = (clear - fade) / S, where the cover starts to show.
    const float v0 = std::clamp((clearHalfHeight - fade) / viewHalfHeight, 0.0f, 1.0f);
    const int rows = std::max(1, static_cast<int>(std::ceil((1 - v0) * 0.5f * h)));
    const int from = top ? BACKGROUND_PIXELS_HIGH - rows : 0, to = top ? BACKGROUND_PIXELS_HIGH : rows;
    BackgroundBand band;
    band.sprite = PaintBackground(
        [=](float v) { return SmoothStep(clearHalfHeight - fade, clearHalfHeight, std::abs(v) * viewHalfHeight); },
        top ? "background cover, top" : "background cover, bottom", vector, from, to);
    // Where the band's middle stands in the full picture, as a share of its half height (-1 .. 1).
    band.middle = ((static_cast<float>(from + to) * 0.5f) / h) * 2 - 1;
    return band;
}

std::shared_ptr<const Sprite> IconSprite(Icon icon) {
    static std::array<std::shared_ptr<const Sprite>, 7> icons;
    auto& slot = icons[static_cast<std::size_t>(icon)];
    if (!slot) slot = MakeIcon(icon);
    return slot;
}

}  // namespace cr::scene
