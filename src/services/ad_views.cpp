#include "services/ad_views.h"

#include <algorithm>
#include <string>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cr {
namespace {

// Where an ad view hangs, how much of the world it has to cover, and what of that shows whole: the
// screen's safe area less a margin of 4 % of the screen's width.
struct ViewFrame {
    GameObject* parent = nullptr;  // the camera's object; none: the scene root
    float width = 0, height = 0;
    Rect usable;  // relative to the frame's middle
    // The width of the largest 9:16 box the usable part holds: what sizes the contents, so they keep
    // their proportions on tall, wide and landscape screens alike.
    float unit = 0;
};

ViewFrame FrameOf(const Scene& scene) {
    constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5;
    constexpr float MARGIN_SHARE = 0.04f;
    const Camera* cam = scene.MainCamera();
    const float height = 2.0f * (cam ? cam->orthographicSize : DEFAULT_ORTHOGRAPHIC_SIZE);
    const float aspect = static_cast<float>(scene.ScreenWidth()) / static_cast<float>(scene.ScreenHeight());
    ViewFrame f{cam ? &cam->Object() : nullptr, height * aspect, height, {}, 0};
    const Rect safe = cam ? cam->SafeViewRect() : Rect{-f.width * 0.5f, -f.height * 0.5f, f.width, f.height};
    const float m = MARGIN_SHARE * f.width;
    f.usable = {safe.x + m, safe.y + m, std::max(0.0f, safe.w - 2 * m), std::max(0.0f, safe.h - 2 * m)};
    f.unit = std::min(f.usable.w, f.usable.h * 9.0f / 16.0f);
    return f;
}

UIImage& AddPanel(GameObject& o, Color color, float width, float height, float corner, int order) {
    UIImage& im = o.AddComponent<UIImage>();
    im.color = color;
    im.width = width;
    im.height = height;
    im.cornerRadius = corner;
    im.sortingOrder = order;
    return im;
}

// A line that shrinks to `maxWidth` rather than run past it.
Text& AddText(Scene& scene, GameObject& parent, const char* name, std::string text, Vec3 at, float size, Color color,
              int order, float maxWidth) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(at);
    Text& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.maxWidth = maxWidth;
    t.color = color;
    t.sortingOrder = order;
    return t;
}

// The house ad: the game advertising itself, a ring of its four colours around its name.
void AddHouseAd(Scene& scene, GameObject& parent, float width, float height, int order) {
    const Color ink{0.95f, 0.96f, 1.0f, 1};
    const Color swatches[] = {{0.95f, 0.30f, 0.35f, 1}, {0.98f, 0.80f, 0.25f, 1}, {0.30f, 0.80f, 0.45f, 1},
                              {0.30f, 0.55f, 0.98f, 1}};
    const float swatch = width * 0.12f;
    for (int i = 0; i < 4; ++i) {
        GameObject& s = scene.CreateObject("Ad Card Colour", &parent);
        s.SetLocalPosition({(static_cast<float>(i) - 1.5f) * swatch * 1.3f, height * 0.18f, 0});
        AddPanel(s, swatches[i], swatch, swatch, swatch * 0.5f, order + 1);
    }
    const float lineWidth = width * 0.88f;
    Text& title = AddText(scene, parent, "Ad Card Title", "Chroma Ring", {0, -height * 0.05f, 0}, height * 0.12f, ink,
                          order + 1, lineWidth);
    title.bold = true;
    AddText(scene, parent, "Ad Card Line", "Spin the ring. Match every colour.", {0, -height * 0.25f, 0},
            height * 0.06f, ink, order + 1, lineWidth);
}

}  // namespace

AdOverlay& AdOverlay::Open(Scene& scene) {
    const ViewFrame frame = FrameOf(scene);
    const int order = SORTING_ORDER;
    GameObject& root = scene.CreateObject("Ad Overlay", frame.parent);

    // The full-screen button under everything else takes every press, so nothing reaches the game.
    Button& blocker = root.AddComponent<Button>();
    blocker.width = frame.width;
    blocker.height = frame.height;
    blocker.sortingOrder = order;
    AddPanel(root, {0.02f, 0.02f, 0.05f, 0.94f}, frame.width, frame.height, 0, order);
    AdOverlay& overlay = root.AddComponent<AdOverlay>();

    // The close button in the top right corner of what shows whole, the caption left of it, the card in
    // the middle.
    const Rect& u = frame.usable;
    const float closeW = frame.unit * 0.27f, closeH = frame.unit * 0.116f;
    const float top = u.y + u.h, right = u.x + u.w, middleX = u.x + u.w * 0.5f;
    const float captionSize = frame.unit * 0.058f;
    AddText(scene, root, "Ad Caption", "Advertisement", {middleX, top - closeH * 0.5f, 0}, captionSize,
            {0.7f, 0.72f, 0.8f, 1}, order + 2, std::max(0.0f, u.w - 2 * closeW - frame.unit * 0.1f));

    GameObject& card = scene.CreateObject("Ad Card", &root);
    card.SetLocalPosition({middleX, u.y + u.h * 0.5f, 0});
    const float cardW = frame.unit * 0.87f, cardH = cardW;
    AddPanel(card, {0.12f, 0.13f, 0.22f, 1}, cardW, cardH, cardW * 0.06f, order + 1);
    AddHouseAd(scene, card, cardW, cardH, order + 1);

    GameObject& close = scene.CreateObject("Ad Close", &root);
    close.SetLocalPosition({right - closeW * 0.5f, top - closeH * 0.5f, 0});
    AddPanel(close, {0.85f, 0.86f, 0.9f, 1}, closeW, closeH, closeH * 0.5f, order + 3);
    Button& closeButton = close.AddComponent<Button>();
    closeButton.width = closeW;
    closeButton.height = closeH;
    closeButton.sortingOrder = order + 3;
    AdOverlay* self = &overlay;
    closeButton.onClick = [self] {
        if (self->onClose) self->onClose();
    };
    AddText(scene, close, "Ad Close Label", "Close", {}, closeH * 0.55f, {0.1f, 0.1f, 0.15f, 1}, order + 4,
            closeW * 0.85f);
    overlay.closeButton_ = &closeButton;

    scene.AwakePending();
    return overlay;
}

void AdOverlay::Remove() {
    onClose = nullptr;
    GetScene().Destroy(Object());
}

void AdOverlay::OnDestroy() {
    onClose = nullptr;
    if (auto removed = std::move(onRemoved)) removed();
}

AdBannerView& AdBannerView::Open(Scene& scene) {
    const ViewFrame frame = FrameOf(scene);
    const float height = frame.unit * 0.124f;
    GameObject& root = scene.CreateObject("Ad Banner", frame.parent);
    // Its strip runs across the whole screen; its line stays clear of a notch, below the margin's top.
    const float stripTop = frame.usable.y + frame.usable.h + frame.width * 0.04f;
    root.SetLocalPosition({0, stripTop - height * 0.5f, 0});
    AddPanel(root, {0.12f, 0.13f, 0.22f, 1}, frame.width, height, 0, SORTING_ORDER);
    // The banner is as wide as the screen, so presses on it stay with it rather than the game below.
    Button& blocker = root.AddComponent<Button>();
    blocker.width = frame.width;
    blocker.height = height;
    blocker.sortingOrder = SORTING_ORDER;
    AdBannerView& view = root.AddComponent<AdBannerView>();
    Text& t = AddText(scene, root, "Ad Banner Line", "Chroma Ring - spin the ring, match every colour",
                      {frame.usable.x + frame.usable.w * 0.5f, 0, 0}, height * 0.4f, {0.95f, 0.96f, 1.0f, 1},
                      SORTING_ORDER + 1, frame.usable.w);
    t.bold = true;
    scene.AwakePending();
    return view;
}

void AdBannerView::Remove() { GetScene().Destroy(Object()); }

void AdBannerView::OnDestroy() {
    if (auto removed = std::move(onRemoved)) removed();
}

}  // namespace cr
