// Every screen on every shape of screen, as the headless session draws it: each text and button and the
// ring whole inside the screen's safe area with a margin of 4 % of its width; long texts fitted, not cut;
// and, over a long game, no ball drawn over the HUD's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/options.h"
#include "app/parse_args.h"
#include "app/session.h"
#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_list_json.h"
#include "platform/headless/headless_backend.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "services/ads.h"
#include "support/fresh_dir.h"

namespace cr::app {
namespace {

namespace fs = std::filesystem;

struct ScreenShape {
    const char* name;
    int width, height;
    BackendSettings::Insets insets{};
};

// Phones from 16:9 to 9:22, a tablet, two landscape windows, and two phones with a notch or a
// camera hole and a gesture bar.
const ScreenShape SHAPES[] = {
    {"1080x2400", 1080, 2400},
    {"1080x2340", 1080, 2340},
    {"1170x2532", 1170, 2532},
    {"1080x1920", 1080, 1920},
    {"1536x2048", 1536, 2048},
    {"720x1280", 720, 1280},
    {"1080x2640 (9:22)", 1080, 2640},
    {"1920x1080 landscape", 1920, 1080},
    {"2048x1536 landscape", 2048, 1536},
    {"1170x2532 notch and gesture bar", 1170, 2532, {.top = 141, .bottom = 102}},
    {"1080x1920 status bar and gesture bar", 1080, 1920, {.top = 96, .bottom = 132}},
    {"2400x1080 landscape, camera on the left", 2400, 1080, {.left = 110}},
};

const char* const VIEWS[] = {"menu", "play", "pause", "gameover", "complete", "settings", "info", "ad"};

using cr::testing::FreshDir;

using cr::testing::ParseArgs;

// A headless session on a screen of the given shape.
struct ShapedRun {
    ShapedRun(const ScreenShape& shape, const std::string& args) {
        std::string error;
        BackendSettings bs{.width = shape.width, .height = shape.height};
        bs.safeInsets = shape.insets;
        EXPECT_TRUE(backend.Init(bs, error)) << error;
        const Options opt = ParseArgs(args);
        session = std::make_unique<Session>(
            backend, SessionSettings{.options = opt, .dataDir = FreshDir("run"), .seed = 7, .clocksFollowFrames = true});
        EXPECT_TRUE(session->Start(error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Step({}, HeadlessBackend::FRAME_TIME);
    }
    const DrawList& Draw() {
        BuildDrawList(session->GetScene(), list);
        return list;
    }

    HeadlessBackend backend;
    std::unique_ptr<Session> session;
    DrawList list;
};

// Opens a view as --view does and waits until its slide is over; "ad" is the interstitial over the
// game-over screen. "play" is drawn while the goal message is fully shown.
void Open(ShapedRun& run, const std::string& view) {
    run.Frames(60);
    if (view != "ad") return;
    for (int i = 0; i < 600 && !(Ads::ads && Ads::ads->IsAdLoaded()); ++i) run.Frames(1);
    ASSERT_TRUE(Ads::ads && Ads::ads->IsAdLoaded()) << "no ad loaded in 10 s";
    Ads::ads->ShowAd();
    run.Frames(2);
    ASSERT_NE(run.session->GetScene().Find("Ad Overlay"), nullptr) << "the ad is not on the screen";
}

bool Overlaps(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
bool Inside(Rect inner, Rect outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}
std::string Show(Rect r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
    return s.str();
}

// A button's rectangle on the screen, pixels from the top-left.
Rect ScreenRectOf(const Button& b, const Camera& cam) {
    const GameObject& o = b.Object();
    const Vec3 s = o.LossyScale();
    const Vec3 p = o.Position();
    const Vec2 lo = cam.WorldToScreen({p.x - b.width * 0.5f * s.x, p.y - b.height * 0.5f * s.y, 0});
    const Vec2 hi = cam.WorldToScreen({p.x + b.width * 0.5f * s.x, p.y + b.height * 0.5f * s.y, 0});
    const float h = static_cast<float>(cam.PixelHeight());
    return {lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y};
}

void CollectButtons(const GameObject& o, std::vector<const Button*>& out) {
    if (!o.ActiveSelf()) return;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i)
        if (const auto* b = dynamic_cast<const Button*>(&o.ComponentAt(i)); b && b->Enabled() && b->interactable)
            out.push_back(b);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectButtons(o.Child(i), out);
}

// What must be whole inside the safe area less the margin, of everything that shows on the screen at
// all: every text, every button narrower than the screen (a screen-wide one only catches presses
// behind a screen) and its face and ledge as drawn, and the ring's segments.
std::vector<std::string> Misplaced(ShapedRun& run) {
    const DrawList& list = run.Draw();
    const Scene& scene = run.session->GetScene();
    const Camera& cam = *scene.MainCamera();
    const Rect screen{0, 0, static_cast<float>(list.pixelWidth), static_cast<float>(list.pixelHeight)};
    const float margin = 0.04f * screen.w;
    const Rect box{list.safeArea.x + margin, list.safeArea.y + margin, list.safeArea.w - 2 * margin,
                   list.safeArea.h - 2 * margin};
    std::vector<std::string> out;
    const auto check = [&](const std::string& what, Rect r) {
        if (Overlaps(r, screen) && !Inside(r, box, 0.5f)) out.push_back(what + " at " + Show(r) + " outside " + Show(box));
    };
    for (const DrawItem& item : list.items) {
        const std::string name = item.object ? item.object->Name() : std::string();
        if (item.kind == DrawKind::Text) check("text \"" + *item.text + "\"", ScreenRect(list, item));
        else if (name.rfind("SubArc", 0) == 0) check("ring segment " + name, ScreenRect(list, item));
        // A button's face stands above its pressable area by its ledge: both must show whole.
        else if (name == "Face" || name == "Ledge") check("button " + name, ScreenRect(list, item));
    }
    std::vector<const Button*> buttons;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) CollectButtons(scene.Root(i), buttons);
    for (const Button* b : buttons) {
        const Rect r = ScreenRectOf(*b, cam);
        if (r.w < screen.w) check("button " + b->Object().Name(), r);
    }
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

TEST(ScreenLayout, EveryViewOnEveryShapeKeepsItsTextsButtonsAndRingInsideTheSafeAreaWithAMargin) {
    for (const ScreenShape& shape : SHAPES) {
        for (const std::string view : VIEWS) {
            SCOPED_TRACE(std::string(shape.name) + ", " + view);
            ShapedRun run(shape, "--view " + (view == "ad" ? std::string("gameover") : view));
            Open(run, view);
            // The device's insets reach the scene and its draw list.
            const Rect safe = run.Draw().safeArea;
            EXPECT_EQ(safe.x, shape.insets.left);
            EXPECT_EQ(safe.y, shape.insets.top);
            EXPECT_EQ(safe.w, shape.width - shape.insets.left - shape.insets.right);
            EXPECT_EQ(safe.h, shape.height - shape.insets.top - shape.insets.bottom);
            const auto misplaced = Misplaced(run);
            EXPECT_TRUE(misplaced.empty()) << Join(misplaced);
            if (view == "play") {
                // The goal message is up: the view is checked with its longest line showing.
                const DrawList& list = run.Draw();
                const bool banner = std::any_of(list.items.begin(), list.items.end(), [](const DrawItem& i) {
                    return i.object && i.object->Name() == "GoalMessage" && i.color.a > 0.99f;
                });
                EXPECT_TRUE(banner) << "the goal message is not fully shown";
            }
        }
    }
}

// Texts longer than any the game ships (a translation, a large goal) shrink into their boxes on the
// narrowest screen instead of running off it.
TEST(ScreenLayout, LongTextsShrinkToFitInsteadOfRunningOffTheScreen) {
    const fs::path dir = FreshDir("texts");
    std::ifstream in(Resources::DefaultAssetDir() / "texts_en.json");
    std::stringstream original;
    original << in.rdbuf();
    nlohmann::json texts = nlohmann::json::parse(original.str());
    for (auto& [key, value] : texts.items()) {
        std::string longer = value.get<std::string>();
        // Three times as long, keeping any "{0}" once.
        std::string tail = longer;
        if (auto p = tail.find("{0}"); p != std::string::npos) tail.erase(p, 3);
        value = longer + " " + tail + " " + tail;
    }
    std::ofstream(dir / "texts.json") << texts.dump();
    for (const ScreenShape& shape : {SHAPES[6], SHAPES[7]}) {
        for (const std::string view : VIEWS) {
            SCOPED_TRACE(std::string(shape.name) + ", " + view);
            ShapedRun run(shape, "--view " + (view == "ad" ? std::string("gameover") : view) + " --texts " +
                                     (dir / "texts.json").string());
            Open(run, view);
            const auto misplaced = Misplaced(run);
            EXPECT_TRUE(misplaced.empty()) << Join(misplaced);
        }
    }
}

bool UnderABall(const GameObject* o) {
    for (; o; o = o->Parent())
        if (o->Name() == "Ball") return true;
    return false;
}

// The plate a HUD text stands on: its own ("Plate" under it) or, for the multiplier, its row's.
const DrawItem* PlateOf(const DrawList& list, const DrawItem& text) {
    for (const DrawItem& item : list.items) {
        if (!item.object) continue;
        if (item.object->Name() == "Plate" && item.object->Parent() == text.object) return &item;
        if (text.object->Name() == "Multiplier" && item.object->Name() == "MultiplierPlate") return &item;
    }
    return nullptr;
}

// Over long games of the built-in player, every ball that comes where a HUD text is passes under that
// text's plate: drawn before the plate, which covers the whole text and nearly hides what is under it.
// On a 9:16 phone and a tall one (whose HUD stands higher).
TEST(ScreenLayout, NoBallIsEverDrawnOverTheHudTexts) {
    const char* const HUD_TEXTS[] = {"Score", "Multiplier", "GoalProgress", "GoalMessage"};
    for (const ScreenShape& shape : {SHAPES[3], SHAPES[0]}) {
        SCOPED_TRACE(shape.name);
        ShapedRun run(shape, "--autoplay --start-level 17");
        int passes = 0, failures = 0;
        for (int frame = 0; frame < 12000 && failures < 5; ++frame) {
            run.Frames(1);
            const DrawList& list = run.Draw();
            for (std::size_t t = 0; t < list.items.size(); ++t) {
                const DrawItem& text = list.items[t];
                if (text.kind != DrawKind::Text || !text.object ||
                    std::none_of(std::begin(HUD_TEXTS), std::end(HUD_TEXTS),
                                 [&](const char* n) { return text.object->Name() == n; }))
                    continue;
                const Rect textRect = ScreenRect(list, text);
                for (std::size_t b = 0; b < list.items.size(); ++b) {
                    const DrawItem& ball = list.items[b];
                    if (!UnderABall(ball.object) || !Overlaps(ScreenRect(list, ball), textRect)) continue;
                    ++passes;
                    const DrawItem* plate = PlateOf(list, text);
                    const std::size_t p = plate ? static_cast<std::size_t>(plate - list.items.data()) : 0;
                    const bool hidden = plate && b < p && p < t && Inside(textRect, ScreenRect(list, *plate), 0) &&
                                        plate->color.a >= 0.8f * text.color.a;
                    if (!hidden) {
                        ++failures;
                        ADD_FAILURE() << "frame " << frame << ": a ball at " << Show(ScreenRect(list, ball))
                                      << " shows over \"" << *text.text << "\" at " << Show(textRect);
                    }
                }
            }
        }
        // Balls do come that way: the check above saw them.
        EXPECT_GT(passes, 0);
        EXPECT_EQ(run.session->Frames(), 12000u);
    }
}

}  // namespace
}  // namespace cr::app
