#pragma once
// Drawing with the CPU: pictures and shapes turned, scaled and tinted once into "stamps" (premultiplied
// pixels laid out as on screen), and stamps put onto a frame of 0x00RRGGBB pixels. Turning a picture is
// the expensive part; putting a ready stamp down is a blend of its pixels and nothing more, which is
// why the painter keeps stamps between frames.

#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "platform/draw/item_transform.h"
#include "platform/math.h"

namespace cr::soft {

// The frame being drawn: 0x00RRGGBB pixels (the top byte is ignored), row 0 at the top.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels from one row to the next
};

// Premultiplied 0xAARRGGBB pixels, row 0 at the top, placed relative to an anchor pixel: pixel (0, 0)
// lands at anchor + (x, y).
struct Stamp {
    int x = 0, y = 0;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;  // every pixel has full alpha: putting it down is a copy

    // Cuts away the clear border and sets `opaque` from what is left.
    void Seal();
    std::size_t Bytes() const { return pixels.capacity() * sizeof(std::uint32_t); }
};

// A picture to sample: premultiplied 0xAARRGGBB, row 0 at the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// An image as a picture (rows turned to top-first, alpha premultiplied).
void PictureOf(const Image& image, Picture& out);
// Half the size in each direction (odd sides round up), each pixel the mean of the up to four below it.
void HalfOf(const Picture& in, Picture& out);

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
void SamplePicture(const Picture& picture, const Rect& region, const Placement& at, Color tint, Stamp& out);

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
void StampRing(const Ring& ring, const Placement& at, Color color, Stamp& out);
void StampPanel(const Panel& panel, const Placement& at, Color color, Stamp& out);
// A picture over a panel: the panel's coverage cuts the sampled picture (fills of pictures).
void StampPicturePanel(const Picture& picture, const Rect& region, const Panel& panel, const Placement& at,
                       Color tint, Stamp& out);

// Puts `stamp` onto `canvas` with its anchor at (ax, ay), every pixel scaled by `alpha` (0..255).
void Put(const Stamp& stamp, int ax, int ay, int alpha, Canvas& canvas);
// Fills the whole canvas with 0x00RRGGBB.
void Fill(Canvas& canvas, std::uint32_t rgb);

// Colour channels as bytes, rounded.
std::uint32_t PackRgb(Color c);
int AlphaByte(float a);

}  // namespace cr::soft
