#include "scene/ring_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/renderers.h"
#include "ring/color_per_pixel_detection_with_rotation.h"
#include "ring/gyro.h"
#include "ring/life.h"
#include "ring/sub_arc.h"
#include "ring/touch_control.h"
#include "scene/art.h"
#include "scene/symbol_art.h"

namespace cr::scene {
namespace {

// Draw order of the ring's layers; balls and effects choose theirs around these.
constexpr int TRACK_ORDER = 0;
constexpr int SEGMENT_ORDER = 1;
constexpr int LIFE_ORDER = 2;
constexpr int SKULL_ORDER = 3;
constexpr int SYMBOL_ORDER = 4;  // the rim; the fill one above

constexpr float BAND_MIDDLE = (RING_INNER_RADIUS + RING_OUTER_RADIUS) * 0.5f;
// The aid's shape on an arc: most of the band's 0.5 units, and narrower than a segment there.
constexpr float SYMBOL_SIZE = 0.40f;
// About the shape's size on a 1080 x 1920 screen (0.4 units at 192 pixels per unit).
constexpr int SYMBOL_PIXELS = 72;

// Edges fade over two pixels, so every curved edge leaves a fringe of pixels at or below the hit
// test's alpha threshold: those draw softly but never count as a hit.
float EdgeCoverage(float signedDistancePx) {
    const float t = std::clamp((signedDistancePx + 1.0f) * 0.5f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance (positive inside) of a point, in the segment's own frame (ring centre at the origin,
// the piece centred on straight up), to the band's 30° piece with half a gap taken off each side.
float SegmentDistance(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float radial = std::min(r - RING_INNER_RADIUS, RING_OUTER_RADIUS - r);
    const float half = RING_SEGMENT_DEGREES * 0.5f * DEG_TO_RAD;
    // Distance to the side line through the centre at the piece's edge angle, moved in by half a gap,
    // so the gap between neighbours has parallel sides.
    const float side = -std::abs(x) * std::cos(half) + y * std::sin(half) - RING_SEGMENT_GAP * 0.5f;
    return std::min(radial, side);
}

std::shared_ptr<const Sprite> MakeSegmentSprite() {
    const float ppu = RING_PIXELS_PER_UNIT;
    constexpr float GLOW_PX = 9.0f;  // how far the inner glow reaches in from the edges
    // Pixel (i, j) of a picture whose bottom-left pixel sits at (left, bottom) pixels from the ring centre.
    auto distancePx = [ppu](int i, int j, int left, int bottom) {
        const float x = (static_cast<float>(i + left) + 0.5f) / ppu;
        const float y = (static_cast<float>(j + bottom) + 0.5f) / ppu;
        return SegmentDistance(x, y) * ppu;
    };
    // Find the tight rectangle: scan a square round the whole upper half of the ring for visible pixels.
    // The distance changes by at most a pixel from one pixel to the next, so a block whose middle lies
    // further outside than the block reaches has no visible pixel and is passed over whole.
    const int reach = static_cast<int>(std::ceil(RING_OUTER_RADIUS * ppu)) + 2;
    constexpr int BLOCK = 8;
    const float blockReach = 0.5f * (BLOCK - 1) * std::sqrt(2.0f) + 1.0f;  // middle to corner, and a pixel
    int minI = reach, maxI = -reach, minJ = reach, maxJ = 0;
    for (int jb = 0; jb < reach; jb += BLOCK)
        for (int ib = -reach; ib < reach; ib += BLOCK) {
            const int jEnd = std::min(jb + BLOCK, reach), iEnd = std::min(ib + BLOCK, reach);
            if (jEnd - jb == BLOCK && iEnd - ib == BLOCK) {
                const float middle = SegmentDistance((static_cast<float>(ib) + 0.5f * BLOCK) / ppu,
                                                     (static_cast<float>(jb) + 0.5f * BLOCK) / ppu) * ppu;
                if (middle < -1.0f - blockReach) continue;  // EdgeCoverage is 0 from -1 down
            }
            for (int j = jb; j < jEnd; ++j)
                for (int i = ib; i < iEnd; ++i)
                    if (EdgeCoverage(distancePx(i, j, 0, 0)) > 0) {
                        minI = std::min(minI, i);
                        maxI = std::max(maxI, i);
                        minJ = std::min(minJ, j);
                        maxJ = std::max(maxJ, j);
                    }
        }
    // Symmetric about the centre line, so the pivot sits on the middle of the bottom edge's line.
    const int halfWidth = std::max(-minI, maxI + 1);
    const int bottom = minJ;
    auto image = std::make_shared<Image>(2 * halfWidth, maxJ + 1 - minJ);
    for (int j = 0; j < image->Height(); ++j) {
        for (int i = 0; i < image->Width(); ++i) {
            const float d = distancePx(i, j, -halfWidth, bottom);
            const float alpha = EdgeCoverage(d);
            if (alpha <= 0) continue;
            // Light, so the arc's tint shows true; brighter along the edges, as if lit from inside.
            const float glow = std::exp(-std::max(d, 0.0f) / GLOW_PX);
            const float b = RING_SEGMENT_GREY + 0.20f * glow;
            art::Put(*image, i, j, Color{b, b, b, alpha});
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, static_cast<float>(image->Width()), static_cast<float>(image->Height())};
    sprite->pixelsPerUnit = ppu;
    sprite->pivot = {static_cast<float>(halfWidth), static_cast<float>(-bottom)};  // the ring centre
    sprite->name = "ring segment";
    sprite->texture = std::move(image);
    return sprite;
}

// The ring's own sprite: a faint track under the segments that shows through their gaps. Only its
// height matters to the game (the ring radius), so it is drawn coarsely.
std::shared_ptr<const Sprite> MakeTrackSprite() {
    constexpr float PPU = 50;
    const int size = static_cast<int>(2 * RING_OUTER_RADIUS * PPU);
    auto image = std::make_shared<Image>(size, size);
    const float c = static_cast<float>(size) * 0.5f;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const float x = static_cast<float>(i) + 0.5f - c, y = static_cast<float>(j) + 0.5f - c;
            const float r = std::sqrt(x * x + y * y) / PPU;
            const float d = std::min(r - (RING_INNER_RADIUS - 0.03f), RING_OUTER_RADIUS - r) * PPU;
            const float alpha = EdgeCoverage(d) * 0.5f;
            if (alpha > 0) art::Put(*image, i, j, Color{0.10f, 0.11f, 0.16f, alpha});
        }
    return Sprite::Whole(std::move(image), PPU, "ring track");
}

// Signed distances (positive inside), on the skull's design grid.
float Circle(float x, float y, float cx, float cy, float r) { return r - std::hypot(x - cx, y - cy); }
float Box(float x, float y, float cx, float cy, float hx, float hy, float corner) {
    const float qx = std::abs(x - cx) - hx + corner, qy = std::abs(y - cy) - hy + corner;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    return corner - outside;
}
float Union(float a, float b) { return std::max(a, b); }
float Cut(float a, float b) { return std::min(a, -b); }

std::shared_ptr<const Sprite> MakeSkullSprite() {
    // Drawn on a 72 x 80 design grid, enlarged to fill most of the band's width (0.45 of its 0.5 units).
    constexpr float GROW = 1.125f;
    constexpr int W = 81, H = 90;
    static constexpr Color BONE{0.97f, 0.95f, 0.90f, 1};
    static constexpr Color SHADOW{0.10f, 0.03f, 0.05f, 1};
    // Painted when first drawn: only dead-zone arcs and the info screen show it, and the first level and
    // the first screen have neither.
    auto image = std::make_shared<Image>(W, H, [](Image& img) {
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i) {
                const float x = (static_cast<float>(i) + 0.5f - W * 0.5f) / GROW;
                const float y = (static_cast<float>(j) + 0.5f - H * 0.5f) / GROW;
                const float head = Union(Circle(x, y, 0, 9, 27), Box(x, y, 0, -17, 16, 14, 6));
                // A dark outline keeps the pictogram readable on any tint. Outside it nothing is painted, so
                // the cuts below are worked out only where they show.
                const float alpha = EdgeCoverage((head + 2.5f) * GROW);
                if (alpha <= 0) continue;
                float bone = head;
                bone = Cut(bone, Circle(x, y, -11, 6, 8));  // eyes
                bone = Cut(bone, Circle(x, y, 11, 6, 8));
                // Nose: a small triangle pointing down.
                const float nose = std::min(-4.0f - y, -0.894f * std::abs(x) + 0.447f * (y + 12.0f));
                bone = Cut(bone, nose);
                for (float tx : {-8.0f, 0.0f, 8.0f}) bone = Cut(bone, Box(x, y, tx, -25, 1.2f, 6, 1));  // teeth
                bone = Cut(bone, Box(x, y, 0, -21, 13, 0.9f, 0.5f));
                art::Put(img, i, j, Lerp(SHADOW, BONE, EdgeCoverage(bone * GROW)).WithAlpha(alpha));
            }
    });
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, W, H};
    sprite->pixelsPerUnit = RING_PIXELS_PER_UNIT;
    // Pivot on the ring centre, so at rotation 0 the skull sits on the middle of segment 0's band.
    sprite->pivot = {W * 0.5f, H * 0.5f - BAND_MIDDLE * RING_PIXELS_PER_UNIT};
    sprite->name = "skull";
    sprite->texture = std::move(image);
    return sprite;
}

}  // namespace

std::shared_ptr<const Sprite> SegmentSprite() {
    static const std::shared_ptr<const Sprite> sprite = MakeSegmentSprite();
    return sprite;
}

std::shared_ptr<const Sprite> SkullSprite() {
    static const std::shared_ptr<const Sprite> sprite = MakeSkullSprite();
    return sprite;
}

void RegisterSkullTemplate(Scene& scene) {
    scene.RegisterTemplate("Skull", [](Scene& s) -> GameObject& {
        GameObject& skull = s.CreateObject("Skull");
        SpriteRenderer& r = skull.AddComponent<SpriteRenderer>();
        r.sprite = SkullSprite();
        r.sortingOrder = SKULL_ORDER;
        return skull;
    });
}

void RegisterColorSymbolTemplate(Scene& scene) {
    scene.RegisterTemplate("ColorSymbol", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("ColorSymbol");
        ColorSymbolMark& mark = AddColorSymbol(s, root, SYMBOL_SIZE, SYMBOL_ORDER, SYMBOL_PIXELS);
        mark.Object().SetLocalPosition({0, BAND_MIDDLE, 0});
        mark.keepUpright = true;
        return root;
    });
}

GameObject& BuildRing(Scene& scene, GameObject* parent) {
    static const std::shared_ptr<const Sprite> track = MakeTrackSprite();
    if (!scene.HasTemplate("Skull")) RegisterSkullTemplate(scene);
    if (!scene.HasTemplate("ColorSymbol")) RegisterColorSymbolTemplate(scene);

    GameObject& ring = scene.CreateObject("Gyro", parent);
    SpriteRenderer& trackRenderer = ring.AddComponent<SpriteRenderer>();
    trackRenderer.sprite = track;
    trackRenderer.sortingOrder = TRACK_ORDER;
    Gyro& gyro = ring.AddComponent<Gyro>();
    gyro.spr = &trackRenderer;
    gyro.availableColors.assign(RING_PALETTE.begin(), RING_PALETTE.end());
    gyro.deadZone = DEAD_ZONE_TINT;

    GameObject& rotator = scene.CreateObject("Rotator", &ring);
    rotator.AddComponent<TouchControl>();
    gyro.rotator = &rotator;

    const auto segment = SegmentSprite();
    // The shade spans the segment's whole 30°: over the gaps it only darkens the dark track.
    const float lifeHalfAngle = RING_SEGMENT_DEGREES * 0.5f;
    for (int k = 0; k < RING_SEGMENTS; ++k) {
        GameObject& o = scene.CreateObject("SubArc " + std::to_string(k), &rotator);
        o.SetLocalRotation(static_cast<float>(k) * RING_SEGMENT_DEGREES);
        SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
        r.sprite = segment;
        r.sortingOrder = SEGMENT_ORDER;
        o.AddComponent<ColorPerPixelDetectionWithRotation>();
        SubArc& sub = o.AddComponent<SubArc>();

        // The display is a shade laid over the segment from its outer edge inwards: lost health darkens
        // the band, so full health leaves only a thin rim just outside it and zero health covers the band
        // down to its inner edge. size puts 0.5 on the band's outer radius; min puts zero health on the
        // inner radius (1.0 / 3.0 = 0.333); max keeps its default 0.5.
        GameObject& display = scene.CreateObject("Life", &o);
        ShapeRenderer& shade = display.AddComponent<ShapeRenderer>();
        shade.kind = ShapeKind::Annulus;
        shade.size = 2 * RING_OUTER_RADIUS;
        shade.color = Color{0.02f, 0.02f, 0.05f, RING_LIFE_SHADE_ALPHA};
        shade.sortingOrder = LIFE_ORDER;
        shade.GetMaterial().SetFloat("_StartAngle", -lifeHalfAngle);
        shade.GetMaterial().SetFloat("_EndAngle", lifeHalfAngle);
        Life& life = display.AddComponent<Life>();
        life.min = RING_INNER_RADIUS / (2 * RING_OUTER_RADIUS);
        sub.life = &life;

        gyro.subArcs.push_back(&sub);
    }
    return ring;
}

}  // namespace cr::scene
