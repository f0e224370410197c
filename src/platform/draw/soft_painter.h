#pragma once
// Paints a DrawList with the CPU into a frame of pixels, back to front. Every item becomes a stamp (its
// picture or shape turned, scaled and coloured at screen resolution) that is kept while the item keeps
// looking the same (StampCache), so a steady frame only blends ready pixels: a ball's trail points the
// same way all its flight, and the ring only needs new stamps while it turns. Items move by whole pixels.
//
// The frame may be larger than the list's logical screen (a bigger window): everything is drawn at the
// frame's resolution, text included.
//
// A frame is painted in two steps: every item finds (or makes) its stamp and place, then the stamps are
// put down. On a canvas that kept the last frame (Canvas::kept) only the tiles where what is drawn
// differs are put down again (FrameTiles), with the same pixels as drawing the whole frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw/draw_list.h"
#include "platform/draw/frame_tiles.h"
#include "platform/draw/item_transform.h"
#include "platform/draw/paint_stats.h"
#include "platform/draw/soft_raster.h"
#include "platform/draw/stamp_cache.h"
#include "platform/ui.h"

namespace cr::soft {

// A string as the backend rasterises it: white glyphs with their coverage in alpha (0xAARRGGBB
// straight), row 0 at the top.
struct TextPixels {
    std::uint64_t serial = 0;  // different for every string rasterised, never reused
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels from one row to the next
};

class TextRaster {
public:
    virtual ~TextRaster() = default;
    // `text` at `pixelSize` (a line height); nullptr when it cannot be drawn. Valid for this frame.
    virtual const TextPixels* Pixels(const std::string& text, int pixelSize, bool bold, TextAlign align) = 0;
};

class SoftPainter {
public:
    // Stamps beyond `budgetBytes` are dropped, least recently used first, at the end of a frame; what
    // the frame drew always stays.
    explicit SoftPainter(TextRaster* texts, std::size_t budgetBytes = DEFAULT_BUDGET);
    void SetBudget(std::size_t bytes) { stamps_.SetBudget(bytes); }
    // With it off every stamp is put down in every area drawn (the same pixels, more work).
    void SetUnderlay(bool on) { underlayOn_ = on; }

    void Paint(const DrawList& list, Canvas& canvas);
    const PaintStats& Stats() const { return stats_; }
    // The parts of the canvas the last Paint drew (all of it unless the canvas kept the frame before).
    const std::vector<PixelRect>& Changed() const { return changed_; }
    std::size_t StampCount() const { return stamps_.Count(); }

    static constexpr std::size_t DEFAULT_BUDGET = 12u << 20;
    // A stamp or picture nobody drew for this many frames is dropped (the turning ring leaves a trail
    // of stamps that will not come back).
    static constexpr std::uint64_t KEEP_FRAMES = StampCache::KEEP_FRAMES;

private:
    // An image at halved sizes: level n is 1 / 2^n of the image, made when first asked for.
    struct Levels {
        std::uint64_t version = 0;
        std::vector<Picture> levels;
        std::uint64_t lastUsed = 0;
    };

    bool Sprite(const DrawItem& item);
    bool Shape(const DrawItem& item);
    bool Text(const DrawItem& item);
    bool Image(const DrawItem& item);
    // The stamp for `key`, made by `make` when there is none; nullptr when it would be off the frame.
    template <typename Make>
    const Stamp* Find(const StampKey& key, int ax, int ay, const Placement& bounds, Make&& make);
    // The halved copy of a sprite's image to sample where it is drawn at `at`, and the sprite's
    // rectangle in it.
    const Picture* LevelFor(const cr::Sprite& sprite, const Placement& at, Rect& region);
    const Picture* TextPicture(const TextPixels& text);
    bool OnCanvas(const Stamp& bounds, int ax, int ay) const;
    // Notes a stamp to put down at (ax, ay), in drawing order.
    void PutDown(const Stamp& stamp, int ax, int ay, int alpha);
    // Puts this frame's stamps down within `area`, over the background.
    void DrawArea(const PixelRect& area);
    // Puts placed_[from, to) down within `area` of `onto`; with `clear` over the background first.
    void Compose(Canvas& onto, const PixelRect& area, std::size_t from, std::size_t to, bool clear);
    // Works out which of this frame's bottom stamps are as they were in the last frame (keeping the
    // underlay while they are the ones it holds).
    void BeginUnder();
    // Whether the underlay holds every tile of `area`, building the tiles it may (those drawn in the
    // last frame too); false when one is missing.
    bool UnderReady(const PixelRect& area);
    // Moves the frame's big stamps that stay (the background picture) onto huge pages, once each.
    void AdviseBigStamps();
    // The end of a frame: what went stale or is over budget goes.
    void Drop();

    TextRaster* texts_;
    Canvas* canvas_ = nullptr;
    std::uint32_t background_ = 0;  // this frame's
    ViewMapping view_;
    // A stamp of this frame in its place; the stamps stay in the cache until the frame ends.
    struct Placed {
        const Stamp* stamp;
        int ax, ay, alpha;
        PixelRect footprint;
    };
    std::vector<Placed> placed_;  // this frame's, reused
    // How a stamp is put down, exactly: equal ones show the same pixels.
    struct PutKey {
        std::uint64_t serial;
        int ax, ay, alpha;
        bool operator==(const PutKey&) const = default;
    };
    std::vector<PutKey> keys_, lastKeys_;  // of placed_, this frame's and the last's
    // The underlay: where the frame is drawn anew every frame (a turning ring), the stamps below that
    // stay as they were (the background picture, the ring's halo and track) are put down once, here,
    // and each frame copies them instead of reading and blending each one again. It holds the bottom
    // underKeys_.size() stamps over the background colour underBackground_, in the tiles whose mark is
    // underEpoch_ (a new epoch forgets them all).
    // Frame-sized but left unwritten where no tile is built, so only the pages it uses are resident.
    std::unique_ptr<std::uint32_t[]> under_;
    std::vector<PutKey> underKeys_;
    std::uint32_t underBackground_ = 0;
    std::vector<std::uint32_t> underTiles_;
    std::uint32_t underEpoch_ = 1;
    int underWidth_ = 0, underHeight_ = 0, underColumns_ = 0;
    // By tile, the last Paint that drew it: only a tile drawn two frames running goes into the underlay.
    std::vector<std::uint64_t> tileDrawn_;
    std::uint64_t paints_ = 0;
    bool underlayOn_ = true;
    FrameTiles tiles_;
    std::vector<PixelRect> changed_;
    // The canvas the last frame was painted on, to tell that a kept one is really the same.
    const std::uint32_t* lastPixels_ = nullptr;
    int lastStride_ = 0;
    // The canvas last put on huge pages.
    const std::uint32_t* hugeCanvas_ = nullptr;
    std::size_t hugeCanvasBytes_ = 0;
    // Serials of big stamps: drawn this frame, the last, and already put on huge pages. A few at most.
    std::vector<std::uint64_t> bigHere_, bigBefore_, bigAdvised_;
    StampCache stamps_;  // its frames are the painter's
    std::unordered_map<std::uint64_t, Levels> images_;
    std::unordered_map<std::uint64_t, Levels> textPictures_;  // by serial; one level
    PaintStats stats_;
};

}  // namespace cr::soft
