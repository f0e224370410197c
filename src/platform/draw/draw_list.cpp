/*
 * Walks a scene's active objects into a flat list of draw items and sorts it back to front.
 * BuildDrawList copies the camera's figures, hands each root to Visit with one shared sequence
 * counter, and sorts once everything is collected. Items hold raw pointers to the object, its
 * sprite and its text, so a list can be used only while those stay alive and in place.
 */
#include "platform/draw/draw_list.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/text_metrics.h"
#include "platform/scene.h"

namespace cr {
namespace {

// Pictures painted when first drawn are painted here, so every painter gets their pixels.
void Ready(const Sprite* s) {
    if (s && s->texture) s->texture->Ready();
}

void Visit(const GameObject& o, DrawList& out, std::uint32_t& seq) {
    // An inactive object ends the walk here, so its children are not visited either, while a
    // disabled component below skips only itself.
    if (!o.ActiveSelf()) return;
    bool placed = false;
    Vec3 pos, scale;
    float rot = 0;
    // Placement is read once, for the first component that draws, and shared by the object's later
    // items. The returned reference points into out.items and holds only until the next
    // emplace_back, so each branch finishes its item before moving on.
    auto base = [&](DrawKind kind, int order) -> DrawItem& {
        if (!placed) {
            pos = o.Position();
            rot = o.Rotation();
            scale = o.LossyScale();
            placed = true;
        }
        DrawItem& d = out.items.emplace_back();
        d.kind = kind;
        d.sortingOrder = order;
        d.sequence = seq++;
        d.object = &o;
        d.position = pos;
        d.rotation = rot;
        d.scale = scale;
        return d;
    };
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.Enabled()) continue;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(&c)) {
            if (!sr->sprite || sr->color.a <= 0) continue;
            DrawItem& d = base(DrawKind::Sprite, sr->sortingOrder);
            d.sprite = sr->sprite.get();
            Ready(d.sprite);
            d.color = sr->color;
        } else if (auto* sh = dynamic_cast<ShapeRenderer*>(&c)) {
            if (sh->color.a <= 0) continue;
            DrawItem& d = base(DrawKind::Shape, sh->sortingOrder);
            const Material& m = sh->GetMaterial();
            d.shape = sh->kind;
            d.color = sh->color;
            // Radii are shares of the size: the default outer 0.5 with size 2 gives a radius of 1.
            d.innerRadius = m.GetFloat("_InnerRadius", 0) * sh->size;
            d.outerRadius = m.GetFloat("_OuterRadius", 0.5f) * sh->size;
            d.startAngle = m.GetFloat("_StartAngle", 0);
            d.endAngle = m.GetFloat("_EndAngle", 360);
            d.width = sh->rectSize.x;
            d.height = sh->rectSize.y;
            d.cornerRadius = sh->cornerRadius;
        } else if (auto* t = dynamic_cast<Text*>(&c)) {
            if (t->text.empty() || t->color.a <= 0) continue;
            DrawItem& d = base(DrawKind::Text, t->sortingOrder);
            d.text = &t->text;
            d.color = t->color;
            d.fontSize = FittedFontSize(t->text, t->fontSize, t->bold, t->maxWidth);
            d.align = t->align;
            d.bold = t->bold;
        } else if (auto* im = dynamic_cast<UIImage*>(&c)) {
            // Unlike a SpriteRenderer, an image without a sprite still makes an item.
            if (im->color.a <= 0 || im->fillAmount <= 0) continue;
            DrawItem& d = base(DrawKind::Image, im->sortingOrder);
            d.sprite = im->sprite.get();
            Ready(d.sprite);
            d.color = im->color;
            d.width = im->width;
            d.height = im->height;
            d.cornerRadius = im->cornerRadius;
            // Only the upper end needs a limit, as amounts of zero or less were skipped above.
            d.fillAmount = std::min(im->fillAmount, 1.0f);
            d.fillMethod = im->fillMethod;
        }
    }
    // Children come after their parent's components, so on equal sortingOrder they are drawn over
    // it.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i), out, seq);
}

}  // namespace

void BuildDrawList(const Scene& scene, DrawList& out) {
    // Cleared before the camera test, so a scene without a camera leaves no items from the last
    // call.
    out.items.clear();
    const Camera* cam = scene.MainCamera();
    if (!cam) return;
    out.cameraPosition = cam->Object().Position();
    out.orthographicSize = cam->orthographicSize;
    out.pixelWidth = cam->PixelWidth();
    out.pixelHeight = cam->PixelHeight();
    out.background = cam->background;
    out.safeArea = scene.SafeArea();
    std::uint32_t seq = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) Visit(scene.Root(i), out, seq);
    // Ties keep hierarchy order. std::sort on (order, sequence) gives exactly what a stable sort on the
    // order would, without the temporary buffer std::stable_sort allocates on every call.
    std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
        // No two items share a sequence, so the order is total: (1, 0), (0, 1), (1, 2) sorts to
        // (0, 1), (1, 0), (1, 2).
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });
}

}  // namespace cr
