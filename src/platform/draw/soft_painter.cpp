#include "platform/draw/soft_painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/draw/huge_pages.h"
#include "platform/draw/text_box.h"

namespace cr::soft {
namespace {

float Length(Vec2 v) { return std::hypot(v.x, v.y); }

// Picture pixels per screen pixel when `texels` picture pixels span `units` local units: the lesser of
// the two axes, so a picture squeezed one way stays sharp the other.
float TexelsPerPixel(const Placement& at, float texelsX, float texelsY) {
    const float px = Length(at.axisX) * at.local.w, py = Length(at.axisY) * at.local.h;
    if (px <= 0 || py <= 0) return 1;
    return std::min(texelsX / px, texelsY / py);
}

// The pixel corner nearest a point: items land on whole pixels.
std::pair<int, int> Anchor(Vec2 p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }

enum Kind : std::uint32_t { SPRITE = 1, PANEL_SHAPE, RING_SHAPE, TEXT_COPY, TEXT_TURNED, PICTURE_PANEL, PANEL };

// A stamp key from the numbers that shape a stamp, each by its exact bits.
class KeyBuilder {
public:
    explicit KeyBuilder(Kind kind, std::uint64_t source = 0) {
        key.source = source;
        Add(static_cast<std::uint32_t>(kind));
    }
    KeyBuilder& Add(std::uint32_t w) {
        assert(n_ < StampKey::SHAPE_WORDS && "a stamp key has room for every number that shapes it");
        key.words[n_++] = w;
        return *this;
    }
    KeyBuilder& Add(float f) {
        // The exact bits (the browser build's library has no std::bit_cast).
        std::uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        return Add(w);
    }
    KeyBuilder& Add(Vec2 v) { return Add(v.x).Add(v.y); }
    KeyBuilder& Add(const Rect& r) { return Add(r.x).Add(r.y).Add(r.w).Add(r.h); }
    KeyBuilder& Add(const Placement& at) { return Add(at.axisX).Add(at.axisY); }

    StampKey key;

private:
    std::size_t n_ = 0;
};

}  // namespace

SoftPainter::SoftPainter(TextRaster* texts, std::size_t budgetBytes) : texts_(texts), stamps_(budgetBytes) {}

void SoftPainter::Paint(const DrawList& list, Canvas& canvas) {
    stats_ = {};
    stamps_.BeginFrame();
    canvas_ = &canvas;
    placed_.clear();
    changed_.clear();
    if (canvas.width <= 0 || canvas.height <= 0 || !canvas.pixels) return;
    background_ = PackRgb(list.background);
    const bool kept = canvas.kept && canvas.pixels == lastPixels_ && canvas.stride == lastStride_;
    lastPixels_ = canvas.pixels;
    lastStride_ = canvas.stride;
    if (const std::size_t bytes = static_cast<std::size_t>(canvas.stride) * static_cast<std::size_t>(canvas.height) * 4;
        canvas.pixels != hugeCanvas_ || bytes != hugeCanvasBytes_) {
        PreferHugePages(canvas.pixels, bytes);
        hugeCanvas_ = canvas.pixels;
        hugeCanvasBytes_ = bytes;
    }
    if (list.pixelWidth <= 0 || list.pixelHeight <= 0 || list.orthographicSize <= 0) {
        Fill(canvas, background_);
        changed_.push_back({0, 0, canvas.width, canvas.height});
        tiles_.Forget();
        stats_.changedPixels = static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height);
        return;
    }
    view_ = ViewMapping::Of(list);
    // The logical screen scaled to the frame (the frame keeps its aspect, as the letterbox does).
    const float scale = std::min(static_cast<float>(canvas.width) / static_cast<float>(list.pixelWidth),
                                 static_cast<float>(canvas.height) / static_cast<float>(list.pixelHeight));
    view_.pixelsPerUnit *= scale;
    view_.halfWidth = static_cast<float>(canvas.width) * 0.5f;
    view_.halfHeight = static_cast<float>(canvas.height) * 0.5f;
    for (const DrawItem& item : list.items) {
        bool drawn = false;
        switch (item.kind) {
            case DrawKind::Sprite: drawn = Sprite(item); break;
            case DrawKind::Shape: drawn = Shape(item); break;
            case DrawKind::Text: drawn = Text(item); break;
            case DrawKind::Image: drawn = Image(item); break;
        }
        ++(drawn ? stats_.drawn : stats_.skipped);
    }
    // Where this frame differs from the one the canvas holds, and only there, the stamps go down.
    tiles_.Begin(canvas.width, canvas.height, background_);
    for (const Placed& p : placed_)
        tiles_.Add(*p.stamp, p.ax + p.stamp->x, p.ay + p.stamp->y, p.footprint, PutId(p.stamp->serial, p.ax, p.ay, p.alpha));
    tiles_.Finish(kept, changed_);
    ++paints_;
    BeginUnder();
    for (const PixelRect& area : changed_) {
        DrawArea(area);
        stats_.changedPixels += static_cast<std::size_t>(area.x1 - area.x0) * static_cast<std::size_t>(area.y1 - area.y0);
    }
    AdviseBigStamps();
    Drop();
    stats_.made = stamps_.MadeThisFrame();
    stats_.stampBytes = stamps_.Bytes();
}

void SoftPainter::PutDown(const Stamp& stamp, int ax, int ay, int alpha) {
    if (alpha <= 0 || stamp.pixels.empty()) return;
    const PixelRect footprint = Footprint(stamp, ax, ay, *canvas_);
    if (!footprint.Empty()) placed_.push_back({&stamp, ax, ay, std::min(alpha, 255), footprint});
}

void SoftPainter::BeginUnder() {
    keys_.clear();
    for (const Placed& p : placed_) keys_.push_back({p.stamp->serial, p.ax, p.ay, p.alpha});
    std::size_t same = 0;
    while (same < keys_.size() && same < lastKeys_.size() && keys_[same] == lastKeys_[same]) ++same;
    std::swap(keys_, lastKeys_);
    const int w = canvas_->width, h = canvas_->height;
    const int columns = (w + FrameTiles::TILE - 1) / FrameTiles::TILE, rows = (h + FrameTiles::TILE - 1) / FrameTiles::TILE;
    if (w != underWidth_ || h != underHeight_) {
        underWidth_ = w;
        underHeight_ = h;
        underColumns_ = columns;
        tileDrawn_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        underTiles_.assign(tileDrawn_.size(), 0);
        under_.reset();
        underKeys_.clear();
    }
    // What it holds stays while those stamps stay at the bottom, even when more of them now stay too:
    // taking each longer run that comes up would build it anew whenever one stamp more stood still.
    const bool holds = underlayOn_ && !underKeys_.empty() && underKeys_.size() <= same && background_ == underBackground_ &&
                       std::equal(underKeys_.begin(), underKeys_.end(), lastKeys_.begin());
    if (holds) return;
    // One stamp alone gains nothing: copying it is what putting it down does.
    if (same < 2 || !underlayOn_) same = 0;
    underKeys_.assign(lastKeys_.begin(), lastKeys_.begin() + static_cast<std::ptrdiff_t>(same));
    underBackground_ = background_;
    // Past the last epoch every tile's mark is cleared, so none left from long ago passes for new.
    if (++underEpoch_ == 0) {
        std::fill(underTiles_.begin(), underTiles_.end(), 0u);
        underEpoch_ = 1;
    }
}

bool SoftPainter::UnderReady(const PixelRect& area) {
    constexpr int T = FrameTiles::TILE;
    const int tx0 = area.x0 / T, tx1 = (area.x1 + T - 1) / T, ty0 = area.y0 / T, ty1 = (area.y1 + T - 1) / T;
    bool ready = !underKeys_.empty();
    std::size_t missing = 0;
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) {
            const std::size_t t = static_cast<std::size_t>(ty) * static_cast<std::size_t>(underColumns_) + static_cast<std::size_t>(tx);
            if (underTiles_[t] != underEpoch_) {
                ++missing;
                if (tileDrawn_[t] + 1 != paints_) ready = false;
            }
            tileDrawn_[t] = paints_;
        }
    if (!ready || missing == 0) return ready;
    const int w = canvas_->width, h = canvas_->height;
    if (!under_) {
        const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        under_.reset(new std::uint32_t[pixels]);  // not cleared: a tile is read only once built
        PreferHugePages(under_.get(), pixels * sizeof(std::uint32_t));
    }
    Canvas onto{under_.get(), w, h, w, false};
    const std::size_t bottom = underKeys_.size();
    for (int ty = ty0; ty < ty1; ++ty) {
        // Runs of missing tiles in a row of tiles, one rectangle each.
        for (int tx = tx0; tx < tx1;) {
            const std::size_t base = static_cast<std::size_t>(ty) * static_cast<std::size_t>(underColumns_);
            if (underTiles_[base + static_cast<std::size_t>(tx)] == underEpoch_) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tx1 && underTiles_[base + static_cast<std::size_t>(end)] != underEpoch_)
                underTiles_[base + static_cast<std::size_t>(end++)] = underEpoch_;
            Compose(onto, PixelRect{tx * T, ty * T, end * T, (ty + 1) * T}.Within({0, 0, w, h}), 0, bottom, true);
            tx = end;
        }
    }
    return true;
}

void SoftPainter::DrawArea(const PixelRect& area) {
    if (!UnderReady(area)) return Compose(*canvas_, area, 0, placed_.size(), true);
    const std::size_t bottom = underKeys_.size();
    const auto n = static_cast<std::size_t>(area.x1 - area.x0);
    for (int y = area.y0; y < area.y1; ++y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * canvas_->width + area.x0;
        std::memcpy(canvas_->pixels + static_cast<std::ptrdiff_t>(y) * canvas_->stride + area.x0, under_.get() + at, n * sizeof(std::uint32_t));
    }
    // The underlay is read as one stamp the size of the area.
    stats_.stampPixels += n * static_cast<std::size_t>(area.y1 - area.y0);
    stats_.underlayPixels += n * static_cast<std::size_t>(area.y1 - area.y0);
    Compose(*canvas_, area, bottom, placed_.size(), false);
}

void SoftPainter::Compose(Canvas& onto, const PixelRect& area, std::size_t from, std::size_t to, bool clear) {
    // The area is cleared to the background just before the first stamp that reaches it, except where
    // that stamp covers it opaquely (the play view's background picture covers it all).
    bool cleared = !clear;
    for (std::size_t i = from; i < to; ++i) {
        const Placed& p = placed_[i];
        const PixelRect under = p.footprint.Within(area);
        if (under.Empty()) continue;
        stats_.stampPixels += static_cast<std::size_t>(under.x1 - under.x0) * static_cast<std::size_t>(under.y1 - under.y0);
        if (cleared) {
            Put(*p.stamp, p.ax, p.ay, p.alpha, onto, area);
        } else {
            PutOnFill(*p.stamp, p.ax, p.ay, p.alpha, background_, onto, area);
            cleared = true;
        }
    }
    if (!cleared) Fill(onto, background_, area);
}

void SoftPainter::AdviseBigStamps() {
    // Only a stamp drawn two frames running: one made for a single frame (a turning ring's) would cost
    // more to move onto huge pages than it saves.
    bigHere_.clear();
    for (const Placed& p : placed_) {
        const Stamp& s = *p.stamp;
        if (s.pixels.size() * sizeof(std::uint32_t) < HUGE_PAGE_WORTHY) continue;
        bigHere_.push_back(s.serial);
        const auto seen = [&](const std::vector<std::uint64_t>& v) { return std::find(v.begin(), v.end(), s.serial) != v.end(); };
        if (seen(bigBefore_) && !seen(bigAdvised_)) {
            PreferHugePages(s.pixels.data(), s.pixels.size() * sizeof(std::uint32_t));
            bigAdvised_.push_back(s.serial);
        }
    }
    // Serials are never reused, so those not drawn now may go.
    std::erase_if(bigAdvised_, [&](std::uint64_t serial) { return std::find(bigHere_.begin(), bigHere_.end(), serial) == bigHere_.end(); });
    std::swap(bigBefore_, bigHere_);
}

bool SoftPainter::OnCanvas(const Stamp& b, int ax, int ay) const {
    const int left = ax + b.x, top = ay + b.y;
    return b.width > 0 && b.height > 0 && left < canvas_->width && top < canvas_->height && left + b.width > 0 &&
           top + b.height > 0;
}

template <typename Make>
const Stamp* SoftPainter::Find(const StampKey& key, int ax, int ay, const Placement& at, Make&& make) {
    Stamp bounds;
    StampBounds(at, bounds);
    if (!OnCanvas(bounds, ax, ay)) return nullptr;
    // An item far larger than the frame (an effect scaled up, a picture mostly off screen) gets a stamp
    // of the part on the frame only, which then depends on where the item is.
    StampKey k = key;
    const int w = canvas_->width, h = canvas_->height;
    const int left = ax + bounds.x, top = ay + bounds.y;
    if (left < -w || top < -h || left + bounds.width > 2 * w || top + bounds.height > 2 * h) {
        const int x0 = std::max(left, 0), y0 = std::max(top, 0);
        const int x1 = std::min(left + bounds.width, w), y1 = std::min(top + bounds.height, h);
        bounds = {.x = x0 - ax, .y = y0 - ay, .width = x1 - x0, .height = y1 - y0};
        k.SetPlace(ax, ay);
    }
    // What is drawn of one kind at one place is, from frame to frame, the same thing (a turning ring's
    // arcs turn about its centre): a new one takes the place of last frame's that is not drawn again.
    std::uint64_t like = key.source * 0x9E3779B97F4A7C15ull ^ key.words[0];
    like = (like * 0x100000001B3ull ^ static_cast<std::uint32_t>(ax)) * 0x100000001B3ull ^ static_cast<std::uint32_t>(ay);
    return &stamps_.Get(k, bounds, std::forward<Make>(make), like | 1);
}

bool SoftPainter::Sprite(const DrawItem& item) {
    const cr::Sprite* s = item.sprite;
    if (!s || !s->texture || s->pixelsPerUnit <= 0) return false;
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    const Vec2 pivot = s->PivotUnits();
    const Placement at{xf.axisX, xf.axisY, {-pivot.x, -pivot.y, s->rect.w / s->pixelsPerUnit, s->rect.h / s->pixelsPerUnit}};
    const cr::Image& image = *s->texture;
    const std::uint32_t rgb = PackRgb(item.color);
    const StampKey key = KeyBuilder(SPRITE, image.Id())
                             .Add(static_cast<std::uint32_t>(image.Version()))
                             .Add(s->rect)
                             .Add(at.local)
                             .Add(at)
                             .Add(rgb)
                             .key;
    const auto [ax, ay] = Anchor(xf.origin);
    const Stamp* stamp = Find(key, ax, ay, at, [&](Stamp& out) {
        Rect region;
        const Picture* level = LevelFor(*s, at, region);
        SamplePicture(*level, region, at, item.color, out);
    });
    if (!stamp) return false;
    PutDown(*stamp, ax, ay, AlphaByte(item.color.a));
    return true;
}

bool SoftPainter::Shape(const DrawItem& item) {
    const std::uint32_t rgb = PackRgb(item.color);
    if (item.shape == ShapeKind::RoundedRect) {
        const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
        const Placement at{xf.axisX, xf.axisY, {-item.width * 0.5f, -item.height * 0.5f, item.width, item.height}};
        const Panel panel{item.width, item.height, item.cornerRadius};
        const StampKey key =
            KeyBuilder(PANEL_SHAPE).Add(item.width).Add(item.height).Add(item.cornerRadius).Add(at).Add(rgb).key;
        const auto [ax, ay] = Anchor(xf.origin);
        const Stamp* stamp = Find(key, ax, ay, at, [&](Stamp& out) { StampPanel(panel, at, item.color, out); });
        if (!stamp) return false;
        PutDown(*stamp, ax, ay, AlphaByte(item.color.a));
        return true;
    }
    // Radii are lengths: a mirrored ring is the same ring.
    const ItemTransform xf =
        view_.Item(item.position, item.rotation, std::fabs(item.scale.x), std::fabs(item.scale.y));
    const float outer = item.outerRadius;
    const float inner = item.shape == ShapeKind::Disc ? 0.0f : std::max(item.innerRadius, 0.0f);
    if (outer <= 0 || outer <= inner) return false;
    const Ring ring{inner, outer, item.startAngle, item.endAngle};
    const Placement at{xf.axisX, xf.axisY, RingBox(ring)};
    const StampKey key = KeyBuilder(RING_SHAPE)
                             .Add(inner)
                             .Add(outer)
                             .Add(item.startAngle)
                             .Add(item.endAngle)
                             .Add(at)
                             .Add(rgb)
                             .key;
    const auto [ax, ay] = Anchor(xf.origin);
    const Stamp* stamp = Find(key, ax, ay, at, [&](Stamp& out) { StampRing(ring, at, item.color, out); });
    if (!stamp) return false;
    PutDown(*stamp, ax, ay, AlphaByte(item.color.a));
    return true;
}

bool SoftPainter::Text(const DrawItem& item) {
    if (!texts_ || !item.text || item.text->empty()) return false;
    const float ppu = view_.pixelsPerUnit;
    const int pixels = static_cast<int>(std::lround(item.fontSize * ppu));
    if (pixels < 1) return false;
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    // Before rasterising anything: text wholly off screen is skipped.
    Stamp guess;
    StampBounds({xf.axisX, xf.axisY, TextGuessBox(*item.text, item.fontSize, item.align)}, guess);
    const auto [ax, ay] = Anchor(xf.origin);
    if (!OnCanvas(guess, ax, ay)) return false;
    const TextPixels* t = texts_->Pixels(*item.text, pixels, item.bold, item.align);
    if (!t || t->width <= 0 || t->height <= 0) return false;
    const float w = static_cast<float>(t->width) / ppu, h = static_cast<float>(t->height) / ppu;
    const Placement at{xf.axisX, xf.axisY, TextBox(item.align, w, h)};
    const std::uint32_t rgb = PackRgb(item.color);
    const int alpha = AlphaByte(item.color.a);
    if (item.rotation == 0 && item.scale.x == 1 && item.scale.y == 1) {
        // Upright, unscaled text lands on whole pixels, glyphs exactly as they were rasterised.
        const Vec2 topLeft = xf.Apply({at.local.x, at.local.y + at.local.h});
        const auto [left, top] = Anchor(topLeft);
        const Placement box{{1, 0}, {0, -1}, {0, -static_cast<float>(t->height), static_cast<float>(t->width),
                                               static_cast<float>(t->height)}};
        const StampKey key = KeyBuilder(TEXT_COPY, t->serial).Add(rgb).key;
        const Stamp* stamp = Find(key, left, top, box, [&](Stamp& out) {
            out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
            // The stamp's columns that lie on the text's pixels.
            const int i0 = std::max(0, -out.x), i1 = std::min(out.width, t->width - out.x);
            for (int j = 0; j < out.height && i0 < i1; ++j) {
                const int y = out.y + j;
                if (y < 0 || y >= t->height) continue;
                const std::uint32_t* src = t->pixels + static_cast<std::ptrdiff_t>(y) * t->stride;
                std::uint32_t* dst = &out.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(out.width)];
                TintAlphas(src + out.x + i0, i1 - i0, rgb, dst + i0);
            }
        });
        if (!stamp) return false;
        PutDown(*stamp, left, top, alpha);
        return true;
    }
    const StampKey key = KeyBuilder(TEXT_TURNED, t->serial).Add(at.local).Add(at).Add(rgb).key;
    const Stamp* stamp = Find(key, ax, ay, at, [&](Stamp& out) {
        const Picture* picture = TextPicture(*t);
        SamplePicture(*picture, {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)}, at, item.color,
                      out);
    });
    if (!stamp) return false;
    PutDown(*stamp, ax, ay, alpha);
    return true;
}

bool SoftPainter::Image(const DrawItem& item) {
    if (item.fillAmount <= 0) return false;
    const ItemTransform xf = view_.Item(item.position, item.rotation, item.scale.x, item.scale.y);
    const Placement at{xf.axisX, xf.axisY, {-item.width * 0.5f, -item.height * 0.5f, item.width, item.height}};
    const bool radial = item.fillAmount < 1 && item.fillMethod == FillMethod::Radial;
    const float amount = std::min(item.fillAmount, 1.0f);
    const cr::Sprite* s = item.sprite && item.sprite->texture ? item.sprite : nullptr;
    // A picture keeps its own edges; only a plain panel is rounded.
    const Panel panel{item.width, item.height, s ? 0.0f : item.cornerRadius, amount, radial};
    const std::uint32_t rgb = PackRgb(item.color);
    const auto [ax, ay] = Anchor(xf.origin);
    const Stamp* stamp = nullptr;
    if (s) {
        const cr::Image& image = *s->texture;
        const StampKey key = KeyBuilder(PICTURE_PANEL, image.Id())
                                 .Add(static_cast<std::uint32_t>(image.Version()))
                                 .Add(s->rect)
                                 .Add(item.width)
                                 .Add(item.height)
                                 .Add(amount)
                                 .Add(static_cast<std::uint32_t>(radial))
                                 .Add(at)
                                 .Add(rgb)
                                 .key;
        stamp = Find(key, ax, ay, at, [&](Stamp& out) {
            Rect region;
            const Picture* level = LevelFor(*s, at, region);
            StampPicturePanel(*level, region, panel, at, item.color, out);
        });
    } else {
        const StampKey key = KeyBuilder(PANEL)
                                 .Add(item.width)
                                 .Add(item.height)
                                 .Add(item.cornerRadius)
                                 .Add(amount)
                                 .Add(static_cast<std::uint32_t>(radial))
                                 .Add(at)
                                 .Add(rgb)
                                 .key;
        stamp = Find(key, ax, ay, at, [&](Stamp& out) { StampPanel(panel, at, item.color, out); });
    }
    if (!stamp) return false;
    PutDown(*stamp, ax, ay, AlphaByte(item.color.a));
    return true;
}

const Picture* SoftPainter::LevelFor(const cr::Sprite& sprite, const Placement& at, Rect& region) {
    const cr::Image& image = *sprite.texture;
    const float texelsPerPixel = TexelsPerPixel(at, sprite.rect.w, sprite.rect.h);
    Levels& l = images_[image.Id()];
    l.lastUsed = stamps_.Frame();
    if (l.levels.empty() || l.version != image.Version()) {
        l.levels.assign(1, {});
        PictureOf(image, l.levels[0]);
        l.version = image.Version();
    }
    // The smallest level that still has three picture pixels for every four screen pixels: bilinear
    // sampling of it blends neighbours instead of skipping pixels.
    std::size_t want = 0;
    for (float t = texelsPerPixel; t >= 1.5f && want < 12; t *= 0.5f) ++want;
    while (l.levels.size() <= want && (l.levels.back().width > 1 || l.levels.back().height > 1)) {
        Picture half;
        HalfOf(l.levels.back(), half);
        l.levels.push_back(std::move(half));
    }
    const std::size_t level = std::min(want, l.levels.size() - 1);
    const float scale = std::ldexp(1.0f, -static_cast<int>(level));
    // The picture's rows run top down, the sprite's rectangle is measured from the bottom.
    const Rect& r = sprite.rect;
    region = {r.x * scale, (static_cast<float>(image.Height()) - r.y - r.h) * scale, r.w * scale, r.h * scale};
    return &l.levels[level];
}

const Picture* SoftPainter::TextPicture(const TextPixels& t) {
    Levels& l = textPictures_[t.serial];
    l.lastUsed = stamps_.Frame();
    if (l.levels.empty()) {
        Picture& p = l.levels.emplace_back();
        p.width = t.width;
        p.height = t.height;
        p.pixels.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const std::uint32_t a = t.pixels[static_cast<std::ptrdiff_t>(y) * t.stride + x] >> 24;
                p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)] =
                    a << 24 | a << 16 | a << 8 | a;
            }
    }
    return &l.levels[0];
}

void SoftPainter::Drop() {
    stamps_.EndFrame();
    if (stamps_.Frame() % 30 == 0) {
        auto stale = [&](const auto& kv) { return stamps_.Stale(kv.second.lastUsed); };
        std::erase_if(images_, stale);
        std::erase_if(textPictures_, stale);
    }
}

}  // namespace cr::soft
