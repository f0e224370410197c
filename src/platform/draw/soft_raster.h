#pragma once
// Drawing with the CPU: pictures and shapes turned, scaled and tinted once into "stamps" (premultiplied
// pixels laid out as on screen), and stamps put onto a frame of 0x00RRGGBB pixels. Turning a picture is
// the expensive part; putting a ready stamp down is a blend of its pixels and nothing more, which is
// why the painter keeps stamps between frames.

#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "platform/draw/simd.h"
#include "platform/draw/item_transform.h"
#include "platform/math.h"

namespace cr::soft {

// The frame being drawn: 0x00RRGGBB pixels (the top byte is ignored), row 0 at the top.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels from one row to the next
    // The pixels are still those the painter's last Paint left (the same memory, nobody wrote to it
    // since): the painter then draws only where the frame changes.
    bool kept = false;
};

// A rectangle of frame pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    PixelRect Within(const PixelRect& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    }
    bool operator==(const PixelRect&) const = default;
};

// Premultiplied 0xAARRGGBB pixels, row 0 at the top, placed relative to an anchor pixel: pixel (0, 0)
// lands at anchor + (x, y).
struct Stamp {
    // What a row holds, from Seal: its pixels outside [begin, end) are clear, and [opaqueBegin,
    // opaqueEnd) is its longest run of opaque ones (empty when it has none). Putting a row down then
    // skips the clear ends and copies the opaque run; only the rest is blended.
    struct Row {
        std::int32_t begin = 0, end = 0;
        std::int32_t opaqueBegin = 0, opaqueEnd = 0;
    };

    int x = 0, y = 0;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<Row> rows;  // one a row once sealed; without them every row is blended whole
    bool opaque = false;    // every pixel has full alpha: putting it down is a copy
    std::uint64_t serial = 0;  // set by the stamp cache: different for every stamp it makes

    // Cuts away the clear border, and sets the rows and `opaque` from what is left (the same with
    // every `simd`).
    void Seal(Simd simd = FastestSimd());
    std::size_t Bytes() const { return pixels.capacity() * sizeof(std::uint32_t) + rows.capacity() * sizeof(Row); }
};

// A picture to sample: premultiplied 0xAARRGGBB, row 0 at the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// `n` pixels of colour 0x00RRGGBB, each covered by the alpha (top byte) of its `in` pixel: premultiplied.
// Text is rasterised as coverage and tinted so.
void TintAlphas(const std::uint32_t* in, int n, std::uint32_t rgb, std::uint32_t* out, Simd simd = FastestSimd());
// An image as a picture (rows turned to top-first, alpha premultiplied).
void PictureOf(const Image& image, Picture& out, Simd simd = FastestSimd());
// Half the size in each direction (odd sides round up), each pixel the mean of the up to four below it.
void HalfOf(const Picture& in, Picture& out, Simd simd = FastestSimd());

// Where a stamp's pixels come from: the item's local units map to the anchor pixel's corner through
// `axisX`/`axisY` (pixels per local unit); `local` is the rectangle of the item in its units.
struct Placement {
    Vec2 axisX, axisY;
    Rect local;
};

// The pixels an item's rectangle touches, relative to the anchor, with one more all round for soft edges.
void StampBounds(const Placement& at, Stamp& out);

// The functions that make stamps fill the bounds the stamp already has (StampBounds gives the whole item;
// a caller may set a part of it).

// `region` of `picture` (its pixels, x right, y DOWN from the top-left) stretched over `at.local` and
// sampled bilinearly at every pixel centre of the stamp. Nothing beside the region bleeds in, and the
// rectangle's outline fades over one screen pixel however much it is magnified. Each pixel is
// multiplied by `tint` (r, g, b; alpha is applied when stamped).
// With AVX2 eight rows are sampled at once, with the same pixels as one by one.
void SamplePicture(const Picture& picture, const Rect& region, const Placement& at, Color tint, Stamp& out,
                   Simd simd = FastestSimd());

// The coverage of shapes at a point in local units; `pixel` is the size of a screen pixel in local
// units, over which every edge fades.
struct Ring {
    float inner = 0, outer = 0;       // radii; inner 0 makes a disc
    float startDeg = 0, endDeg = 360;  // counter-clockwise from the top
};
float RingCoverage(const Ring& ring, Vec2 local, float pixel);
// The smallest rectangle around a ring's sector, in its local units.
Rect RingBox(const Ring& ring);

struct Panel {
    float width = 0, height = 0, radius = 0;  // centred on (0, 0)
    // The filled part: a horizontal fill keeps x <= left + width * amount; a radial one sweeps
    // clockwise from the top through `amount` of a turn.
    float amount = 1;
    bool radial = false;
};
float PanelCoverage(const Panel& panel, Vec2 local, float pixel);

// A stamp of one colour (r, g, b; alpha applied when stamped) over a coverage.
// With AVX2 a ring's eight rows are covered at once, with the same pixels as one by one.
void StampRing(const Ring& ring, const Placement& at, Color color, Stamp& out, Simd simd = FastestSimd());
// So are a panel's.
void StampPanel(const Panel& panel, const Placement& at, Color color, Stamp& out, Simd simd = FastestSimd());
// A picture over a panel: the panel's coverage cuts the sampled picture (fills of pictures).
// With AVX2 an upright one is sampled a picture row at a time and covered eight columns at once, with
// the same pixels.
void StampPicturePanel(const Picture& picture, const Rect& region, const Panel& panel, const Placement& at,
                       Color tint, Stamp& out, Simd simd = FastestSimd());

// Puts `stamp` onto `canvas` with its anchor at (ax, ay), every pixel scaled by `alpha` (0..255); only
// the pixels within `clip` change.
void Put(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas);
void Put(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas, const PixelRect& clip);
// The same onto `clip` cleared to 0x00RRGGBB first, except where the stamp covers it opaquely (those
// pixels are the stamp's whatever was below, so they are written once).
void PutOnFill(const Stamp& stamp, int ax, int ay, int alpha, std::uint32_t rgb, Canvas& canvas, const PixelRect& clip);
// Fills the whole canvas, or `clip` of it, with 0x00RRGGBB.
void Fill(Canvas& canvas, std::uint32_t rgb);
void Fill(Canvas& canvas, std::uint32_t rgb, const PixelRect& clip);
// Where `stamp` anchored at (ax, ay) may change the canvas (its bounds cut to the canvas).
PixelRect Footprint(const Stamp& stamp, int ax, int ay, const Canvas& canvas);

// Colour channels as bytes, rounded.
std::uint32_t PackRgb(Color c);
int AlphaByte(float a);

}  // namespace cr::soft
