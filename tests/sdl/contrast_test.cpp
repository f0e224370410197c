// Contrast as a player sees it, measured on the frames the window backend draws: every text of every
// screen at least 4.5:1 against what is behind it, and balls, arcs, skulls and the shapes aid at least
// 3:1 against what is around them, on a small and a tall phone screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "balls/ball.h"
#include "balls/ball_score_fade_out.h"
#include "game/types.h"
#include "platform/draw/draw_list.h"
#include "platform/scene.h"
#include "scene/game_world.h"
#include "scene/view_layout.h"
#include "sdl/contrast_meter.h"
#include "sdl/sdl_fixture.h"
#include "services/ad_views.h"

namespace cr::sdl::test {
namespace {

constexpr double TEXT_CONTRAST = 4.5;     // WCAG 2.2, 1.4.3 (normal text)
constexpr double NON_TEXT_CONTRAST = 3.0;  // WCAG 2.2, 1.4.11

// Four colours, a dead zone and a goal out of reach, so the ring shows all it can.
std::string RingLevel(const char* colorSet) {
    return std::string(R"([{"GOAL_TYPE":"REACH_SCORE","GOAL_SCORE":100000,"COLOR_SET":)") + colorSet + R"(,
  "ARCS":[{"COLOR_TYPE":"TYPE_1","SUB_ARCS":[0,1,2]},{"COLOR_TYPE":"TYPE_2","SUB_ARCS":[3,4,5]},
          {"COLOR_TYPE":"TYPE_3","SUB_ARCS":[6,7,8]},{"COLOR_TYPE":"TYPE_4","SUB_ARCS":[9,10]},
          {"COLOR_TYPE":"DEAD_ZONE","SUB_ARCS":[11]}],
  "EMITTERS":[{"TYPE":"RANDOM_BALL","F":1}],"BALL":{"MIN_BALL_SPEED":0.2,"MAX_BALL_SPEED":0.2}}])";
}

// A ball and a score label of every colour on the field, where no HUD text, hint or banner is: the balls
// in a row between the ring and the HUD, the labels beside the ring.
void PutBallsAndLabels(Scene& scene) {
    const ColorType types[] = {ColorType::TYPE_1, ColorType::TYPE_2, ColorType::TYPE_3, ColorType::TYPE_4};
    const Vec2 balls[] = {{-1.5f, 2.0f}, {-0.5f, 2.0f}, {0.5f, 2.0f}, {1.5f, 2.0f}};
    const Vec3 labels[] = {{-1.9f, 0.5f, 0}, {-1.9f, -0.5f, 0}, {1.9f, 0.5f, 0}, {1.9f, -0.5f, 0}};
    for (std::size_t k = 0; k < 4; ++k) {
        Ball* ball = scene.Instantiate("Ball").GetComponent<Ball>();
        ball->SetAtAngle(std::atan2(-balls[k].x, balls[k].y) * RAD_TO_DEG, std::hypot(balls[k].x, balls[k].y));
        ball->SetColorType(types[k]);
        ball->SetSize(k % 2 ? 30 : 10);
        scene.Instantiate("BallScore", labels[k]).GetComponent<BallScoreFadeOut>()->ShowScore(60, types[k]);
    }
}

struct ViewCase {
    const char* name;
    const char* view;             // for OpenView; empty: none
    const char* colorSet;         // the level's; empty: the shipped levels
    std::function<void(Scene&)> then;  // run once the view is open
};

const ViewCase VIEWS[] = {
    {"menu", "menu", "", {}},
    {"play, red yellow blue green", "play", "[0,1,2,3]", PutBallsAndLabels},
    {"play, magenta green blue yellow", "play", "[4,3,2,1]", PutBallsAndLabels},
    {"pause", "pause", "", {}},
    {"game over", "gameover", "", {}},
    {"level complete", "complete", "", {}},
    {"settings", "settings", "", {}},
    {"info", "info", "", {}},
    {"an ad", "menu", "", [](Scene& s) { AdOverlay::Open(s); }},
};

struct Screen {
    int width, height;
};
constexpr Screen SCREENS[] = {{540, 960}, {1080, 2400}};

struct Finding {
    std::string what;
    double ratio = 0, needed = 0;
};

// Whether two frames differ, on average, by more than a faint tint over the pixels.
bool Differs(const FramePixels& a, const FramePixels& b, const PixelSet& at) {
    long total = 0;
    for (std::size_t i : at)
        for (std::size_t k = 0; k < 3; ++k) total += std::abs(a.rgba[i * 4 + k] - b.rgba[i * 4 + k]);
    return total > static_cast<long>(at.size()) * 3 * 6;
}

std::string Hex(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                  static_cast<int>(c.b * 255 + 0.5f));
    return buf;
}

// A copy of a text drawn just off it and under it, as a score label's dark edge is: part of that text's
// look, not a text to read.
bool IsEdgeOfAnother(const DrawList& list, std::size_t i) {
    const DrawItem& e = list.items[i];
    for (const DrawItem& t : list.items) {
        if (t.kind != DrawKind::Text || &t == &e || !t.text || *t.text != *e.text || t.sortingOrder <= e.sortingOrder)
            continue;
        const float dx = t.position.x - e.position.x, dy = t.position.y - e.position.y;
        if (dx * dx + dy * dy < 0.01f * t.fontSize * t.fontSize) return true;
    }
    return false;
}

class ContrastTest : public OffScreenTest {
protected:
    FramePixels Draw(const DrawList& list) { return DrawAndRead(list); }

    // Every element of the frame that must stand out, measured.
    int covered = 0;  // texts under something drawn over them, in the last Measure

    std::vector<Finding> Measure(const DrawList& list) {
        covered = 0;
        const FramePixels with = Draw(list);
        const int radius = std::max(2, list.pixelHeight / 480);
        std::vector<Finding> out;
        auto without = [&](std::initializer_list<std::size_t> drop) {
            DrawList l = list;
            l.items.clear();
            for (std::size_t i = 0; i < list.items.size(); ++i)
                if (std::find(drop.begin(), drop.end(), i) == drop.end()) l.items.push_back(list.items[i]);
            return Draw(l);
        };
        // The item's own silhouette, drawn alone: what is outside it is what lies around it, even where
        // something is drawn over it (the shapes aid on a ball, the health shade on an arc).
        auto alone = [&](std::size_t i) {
            DrawList l = list;
            l.background = {0, 0, 0, 1};
            l.items.assign(1, list.items[i]);
            DrawList empty = l;
            empty.items.clear();
            return Changed(Draw(l), Draw(empty)).all;
        };
        // The frame as far as the item: what it looks like with nothing drawn over it.
        auto upTo = [&](std::size_t i) {
            DrawList l = list;
            l.items.resize(i + 1);
            return Draw(l);
        };
        auto find = [&](const std::string& spriteName, Vec3 at) -> std::size_t {
            for (std::size_t j = 0; j < list.items.size(); ++j) {
                const DrawItem& d = list.items[j];
                if (d.sprite && d.sprite->name == spriteName && d.position == at) return j;
            }
            return list.items.size();
        };
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& item = list.items[i];
            const std::string name = item.sprite ? item.sprite->name : "";
            if (item.kind == DrawKind::Text) {
                if (!item.text || item.text->empty() || item.color.a < 0.05f || IsEdgeOfAnother(list, i)) continue;
                const FramePixels behind = without({i});
                const Change c = Changed(with, behind);
                // Covered by something above it (the dimmed game behind the pause screen or an ad): not a
                // text to read there.
                if (c.solid.empty()) continue;  // off the screen (a view the camera is not on)
                if (Differs(with, upTo(i), c.solid)) {
                    ++covered;
                    continue;
                }
                out.push_back({"text \"" + *item.text + "\"",
                               ContrastAgainst(MedianLuminance(with, c.solid), behind, Around(with, c.all, radius, true)),
                               TEXT_CONTRAST});
            } else if (name == "ball_normal" || name == "ball_health" || name == "ring segment" || name == "skull") {
                const Change c = Changed(with, without({i}));
                if (c.solid.empty()) continue;
                // A ball's own trail is part of the ball, not what it has to stand out from.
                const std::size_t trail = name.starts_with("ball") ? find("ball_trail", item.position) : list.items.size();
                const FramePixels around = trail < list.items.size() ? without({trail}) : with;
                out.push_back({name + " " + Hex(item.color),
                               ContrastAgainst(MedianLuminance(with, c.solid), around, Around(with, alone(i), radius, false)),
                               NON_TEXT_CONTRAST});
            } else if (name.starts_with("symbol ") && name.ends_with(" rim")) {
                // The shape reads by its dark fill on a light ball or arc, or by its light rim on a dark
                // one: the better of the two against what lies under the mark.
                const std::size_t f = find(name.substr(0, name.size() - 4), item.position);
                if (f == list.items.size()) continue;
                const FramePixels noFill = without({f}), noMark = without({i, f});
                const Change fill = Changed(with, noFill), mark = Changed(with, noMark);
                const Change rim = Changed(noFill, noMark);
                if (fill.solid.empty() || rim.solid.empty()) continue;
                const PixelSet under = Around(with, mark.all, radius, true);
                const double best = std::max(ContrastAgainst(MedianLuminance(with, fill.solid), noMark, under),
                                             ContrastAgainst(MedianLuminance(noFill, rim.solid), noMark, under));
                out.push_back({name.substr(0, name.size() - 4), best, NON_TEXT_CONTRAST});
            }
        }
        return out;
    }
};

TEST_F(ContrastTest, EveryTextBallArcAndShapeStandsOutOnEveryScreenAndBothPhoneSizes) {
    for (const Screen& screen : SCREENS) {
        BackendSettings settings = OffScreenSettings(screen.width, screen.height);
        Open(settings);
        for (const ViewCase& v : VIEWS) {
            SCOPED_TRACE(::testing::Message() << v.name << " at " << screen.width << "x" << screen.height);
            cr::testing::GameWorld w({{"SHAPES", 1}}, *v.colorSet ? RingLevel(v.colorSet) : std::string{}, 1,
                                     screen.width, screen.height);
            w.Frame();
            scene::OpenView(w.scene, v.view);
            w.Frames(90);  // the camera has slid, the goal message is fully in
            if (v.then) {
                v.then(w.scene);
                w.Frame();
            }
            DrawList list;
            BuildDrawList(w.scene, list);
            if (const char* dir = std::getenv("CHROMARING_CONTRAST_SHOTS")) {
                std::string error;
                std::string file = v.name;
                std::replace_if(file.begin(), file.end(), [](char c) { return c == ' ' || c == ','; }, '-');
                WritePng(std::string(dir) + "/" + file + "-" + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ".png",
                         Draw(list), error);
            }
            const std::vector<Finding> found = Measure(list);
            int texts = 0;
            const Finding* worstText = nullptr;
            const Finding* worstOther = nullptr;
            for (const Finding& f : found) {
                EXPECT_GE(f.ratio, f.needed) << f.what;
                if (std::getenv("CHROMARING_CONTRAST_ALL")) std::printf("  %5.2f %s\n", f.ratio, f.what.c_str());
                const bool text = f.needed == TEXT_CONTRAST;
                texts += text;
                const Finding*& worst = text ? worstText : worstOther;
                if (!worst || f.ratio < worst->ratio) worst = &f;
            }
            EXPECT_GT(texts, 0) << "no text was measured";
            if (covered) std::printf("  (%d texts under the screen drawn over them, not measured)\n", covered);
            std::printf("%-34s %4dx%-4d lowest text %5.2f (%s)", v.name, screen.width, screen.height,
                        worstText ? worstText->ratio : 0.0, worstText ? worstText->what.c_str() : "-");
            if (worstOther) std::printf(", lowest other %5.2f (%s)", worstOther->ratio, worstOther->what.c_str());
            std::printf("\n");
        }
        backend.reset();
    }
}

// The meter itself, on frames whose contrast is known: WCAG's own end points and a grey at its text
// threshold, a text-like mark on a two-tone backdrop, and a mark that nothing changes.
TEST(ContrastMeter, MeasuresKnownContrastsOnSyntheticFrames) {
    EXPECT_NEAR(ContrastRatio(1.0, 0.0), 21.0, 1e-9);
    const std::uint8_t grey[3]{0x76, 0x76, 0x76}, white[3]{255, 255, 255};
    EXPECT_NEAR(ContrastRatio(Luminance(grey), Luminance(white)), 4.54, 0.01);

    // A 20 x 20 frame: left half black, right half mid grey; a white 6 x 6 mark over the middle.
    FramePixels without{.width = 20, .height = 20, .rgba = std::vector<std::uint8_t>(20 * 20 * 4, 255)};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = &without.rgba[(static_cast<std::size_t>(y) * 20 + x) * 4];
            p[0] = p[1] = p[2] = x < 10 ? 0 : 0x76;
        }
    FramePixels with = without;
    for (int y = 7; y < 13; ++y)
        for (int x = 7; x < 13; ++x) {
            std::uint8_t* p = &with.rgba[(static_cast<std::size_t>(y) * 20 + x) * 4];
            p[0] = p[1] = p[2] = 255;
        }
    const Change c = Changed(with, without);
    EXPECT_EQ(c.all.size(), 36u);
    // Solid: changed nearly as much as the most changed pixel, so the half over black.
    EXPECT_EQ(c.solid.size(), 18u);
    // Behind it and a little around, about half is black (21:1) and half the grey (4.54:1): the worst
    // twentieth decides.
    EXPECT_NEAR(ContrastAgainst(MedianLuminance(with, c.solid), without, Around(with, c.all, 2, true)), 4.54, 0.01);
    // Around it, outside: the same two halves.
    EXPECT_EQ(Around(with, c.all, 2, false).size(), 10u * 10u - 36u);
    EXPECT_TRUE(Changed(with, with).all.empty());
}

}  // namespace
}  // namespace cr::sdl::test
