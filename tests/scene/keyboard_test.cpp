// Playing without a pointer, on the whole game scene: the focus walks the buttons of the screen shown
// and wraps, Confirm presses the focused one, the ring shows around it and goes when a finger comes, a
// pause screen offers only its own buttons, and a run played by keys and pad replays to the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_data.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "scene/game_world.h"
#include "scene/view_table.h"
#include "support/run_game.h"
#include "ui/button_focus.h"
#include "ui/pause_menu.h"

namespace cr {
namespace {

using testing::GameWorld;

constexpr int FOCUS_ORDER = 30010;  // the ring's draw order

std::string FocusedName() {
    const ButtonFocus* f = ButtonFocus::bf;
    return f && f->Focused() ? f->Focused()->Object().Name() : std::string("(none)");
}

std::vector<std::string> CandidateNames() {
    std::vector<std::string> names;
    for (const Button* b : ButtonFocus::bf->Candidates()) names.push_back(b->Object().Name());
    return names;
}

// The drawn pieces of the focus ring, and how far the farthest lies from `centre` (world units).
struct RingSeen {
    int pieces = 0;
    float reach = 0;
};
RingSeen RingAround(const GameWorld& w, Vec3 centre) {
    DrawList list;
    BuildDrawList(w.scene, list);
    RingSeen seen;
    for (const DrawItem& item : list.items) {
        if (item.sortingOrder != FOCUS_ORDER) continue;
        ++seen.pieces;
        seen.reach = std::max(seen.reach, std::hypot(item.position.x - centre.x, item.position.y - centre.y));
    }
    return seen;
}

TEST(ButtonFocus, MovesInReadingOrderAndWrapsBothWays) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* focused;
    };
    // The main menu: the play button, then the settings and info buttons side by side under it.
    const Case cases[] = {
        {"the first key only shows the focus, on the first button", {Key::Tab}, "PlayButton"},
        {"tab moves on", {Key::Tab, Key::Tab}, "SettingsButton"},
        {"left to right along a row", {Key::Tab, Key::Tab, Key::Tab}, "InfoButton"},
        {"past the last it wraps to the first", {Key::Tab, Key::Tab, Key::Tab, Key::Tab}, "PlayButton"},
        {"shift+tab from nothing starts at the last", {Key::BackTab}, "InfoButton"},
        {"back before the first wraps to the last", {Key::Tab, Key::BackTab}, "InfoButton"},
        {"down and right move on as tab does", {Key::Down, Key::Down, Key::Right}, "InfoButton"},
        {"up and left move back", {Key::Up, Key::Up, Key::Left}, "PlayButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        w.Frames(5);
        EXPECT_EQ(ButtonFocus::bf->Shown(), false) << "nothing shows before a key is used";
        for (Key k : c.keys) w.PressKey(k);
        EXPECT_TRUE(ButtonFocus::bf->Shown());
        EXPECT_EQ(FocusedName(), c.focused);
        EXPECT_EQ(scene::ShownView(w.scene), "menu") << "moving the focus presses nothing";
        EXPECT_FALSE(GameManager::gm->isPlaying);
    }
}

TEST(ButtonFocus, ConfirmPressesTheFocusedButtonAndTheFocusFollowsTheScreen) {
    GameWorld w;
    w.Frames(5);
    Button* play = w.scene.Find("PlayButton")->GetComponent<Button>();
    // Unseen, the focus presses nothing: the first Confirm shows where it is.
    w.PressKey(Key::Confirm);
    EXPECT_EQ(play->Clicks(), 0);
    EXPECT_EQ(FocusedName(), "PlayButton");
    // To the settings and back, all by keys.
    w.PressKey(Key::Tab);
    w.PressKey(Key::Confirm);
    w.Frames(40);
    EXPECT_EQ(scene::ShownView(w.scene), "settings");
    EXPECT_EQ(FocusedName(), "SoundRow") << "the new screen's first button";
    const bool soundWas = GameData::gd->isSoundOn;
    w.PressKey(Key::Confirm);
    EXPECT_NE(GameData::gd->isSoundOn, soundWas) << "Confirm flips the focused switch";
    w.PressKey(Key::Back);
    w.Frames(40);
    EXPECT_EQ(scene::ShownView(w.scene), "menu");
    EXPECT_EQ(FocusedName(), "PlayButton");
    w.PressKey(Key::Confirm);
    EXPECT_EQ(play->Clicks(), 1);
    w.Frames(40);
    EXPECT_TRUE(GameManager::gm->isPlaying);
    // While a game plays the arrows are the ring's: no button takes the focus, and none is drawn.
    EXPECT_TRUE(ButtonFocus::bf->Candidates().empty());
    EXPECT_FALSE(ButtonFocus::bf->Shown());
    w.PressKey(Key::Tab);
    EXPECT_FALSE(ButtonFocus::bf->Shown());
    EXPECT_EQ(RingAround(w, {}).pieces, 0);
}

TEST(ButtonFocus, TheRingSitsAroundTheFocusedButtonUntilAFingerComes) {
    GameWorld w;
    w.Frames(5);
    EXPECT_EQ(RingAround(w, {}).pieces, 0);
    w.PressKey(Key::Tab);
    w.PressKey(Key::Tab);
    const GameObject& settings = *w.scene.Find("SettingsButton");
    const Button& button = *settings.GetComponent<Button>();
    const RingSeen seen = RingAround(w, settings.Position());
    EXPECT_GT(seen.pieces, 0);
    // Around this button, and no farther than its own corner and the ring's width.
    EXPECT_LT(seen.reach, std::hypot(button.width, button.height) * 0.5f + 0.1f);
    // A tap somewhere with no button hides it, and presses nothing.
    InputState in;
    in.pointer = {540, 1700};
    in.pointerDown = in.pointerHeld = true;
    w.Frame(in);
    in = {};
    in.pointer = {540, 1700};
    in.pointerUp = true;
    w.Frame(in);
    EXPECT_FALSE(ButtonFocus::bf->Shown());
    EXPECT_EQ(RingAround(w, {}).pieces, 0);
    EXPECT_EQ(scene::ShownView(w.scene), "menu");
    // The next key brings it back where it was.
    w.PressKey(Key::Tab);
    EXPECT_EQ(FocusedName(), "SettingsButton");
}

// A focused button that goes away (an ad's close button goes with its ad) is forgotten, not followed:
// the focus moves to the first button left on the screen.
TEST(ButtonFocus, AFocusedButtonThatIsRemovedIsForgotten) {
    GameWorld w;
    w.Frames(5);
    GameObject& extra = w.scene.CreateObject("ExtraButton");
    extra.SetPosition(w.scene.MainCamera()->Object().Position() + Vec3{0, 4, 0});  // above the play button
    Button& button = extra.AddComponent<Button>();
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    w.scene.AwakePending();
    w.PressKey(Key::Tab);
    ASSERT_EQ(FocusedName(), "ExtraButton");
    w.PressKey(Key::Confirm);
    EXPECT_EQ(clicks, 1);
    w.scene.Destroy(extra);
    w.Frame();  // removed at the end of this frame
    EXPECT_EQ(ButtonFocus::bf->Focused(), nullptr) << "not a removed button";
    EXPECT_FALSE(ButtonFocus::bf->Shown());
    w.Frame();
    EXPECT_EQ(FocusedName(), "PlayButton");
    EXPECT_GT(RingAround(w, w.scene.Find("PlayButton")->Position()).pieces, 0);
}

TEST(ButtonFocus, APausedGameOffersOnlyThePauseScreensButtons) {
    GameWorld w;
    w.Frames(5);
    w.PressKey(Key::Confirm);
    w.PressKey(Key::Confirm);
    w.Frames(60);
    ASSERT_TRUE(GameManager::gm->isPlaying);
    w.PressKey(Key::Back);
    ASSERT_TRUE(PauseMenu::pm->IsPaused());
    w.Frames(2);
    // Not the pause button, the HUD or anything of the play view under the dimmed field.
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"ResumeButton", "RestartButton", "HomeButton"}));
    // A player who started by keys finds the focus on the pause screen's first button at once.
    EXPECT_TRUE(ButtonFocus::bf->Shown());
    EXPECT_EQ(FocusedName(), "ResumeButton");
    w.PressKey(Key::Down);
    EXPECT_EQ(FocusedName(), "RestartButton");
    w.PressKey(Key::Up);
    w.PressKey(Key::Confirm);
    EXPECT_FALSE(PauseMenu::pm->IsPaused());
    EXPECT_TRUE(GameManager::gm->isPlaying);
}

TEST(ButtonFocus, KeysTurnTheRingOfTheGameTheyStarted) {
    GameWorld w;
    w.Frames(5);
    w.PressKey(Key::Confirm);
    w.PressKey(Key::Confirm);
    w.Frames(240);  // the opening spin dies away
    ASSERT_TRUE(GameManager::gm->isPlaying);
    const GameObject& ring = *Gyro::g->rotator;
    InputState right;
    right.HoldKey(Key::Right, true);
    const float before = ring.LocalRotation();
    for (int f = 0; f < 60; ++f) w.Frame(right);
    const float turned = ring.LocalRotation() - before;
    EXPECT_LT(turned, -200.0f) << "a second of the right arrow turns the ring clockwise";
    EXPECT_GT(turned, -240.0f);
}

// A run played by keys and pad alone (started with Confirm, the ring turned by arrows and the stick)
// records what was held, and plays back to the same state; without the turns it ends elsewhere.
nlohmann::json RunForSummary(const std::string& args, const std::string& name) {
    const std::filesystem::path dir = testing::FreshDir("keys-" + name);
    const auto r = testing::RunGameBinary(args + " --data-dir " + (dir / "data").string() + " --summary " +
                                          (dir / "summary.json").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir / "summary.json");
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(KeyReplay, ARunPlayedByKeysAndPadReplaysToTheSameState) {
    const std::filesystem::path dir = testing::FreshDir("keys-replay");
    const std::string script = (dir / "script.jsonl").string(), again = (dir / "again.jsonl").string();
    std::string lines = R"({"chromaring_replay":1,"seed":3,"width":1080,"height":1920}
{"f":10,"k":["Confirm"]}
{"f":12,"k":["Confirm"]}
)";
    for (int f = 200; f < 260; ++f) lines += R"({"f":)" + std::to_string(f) + R"(,"kh":["Right"]})" "\n";
    for (int f = 400; f < 430; ++f) lines += R"({"f":)" + std::to_string(f) + R"(,"tn":-0.75})" "\n";
    // A last key that does nothing in play, so the recording made from the playback ends there too.
    lines += R"({"f":900,"k":["Tab"]})" "\n";
    std::ofstream(script) << lines;

    const nlohmann::json first = RunForSummary("--replay " + script + " --record " + again, "first");
    const nlohmann::json second = RunForSummary("--replay " + again, "second");
    EXPECT_EQ(first.at("games"), 1) << "Confirm started a game";
    EXPECT_EQ(second.at("state_hash"), first.at("state_hash"));
    EXPECT_EQ(second.at("frames"), first.at("frames"));

    std::ifstream recorded(again);
    const std::string text((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"("f":200,"kh":["Right"])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("tn":-0.75)"), std::string::npos);

    // Without the turns the same run ends with the ring elsewhere.
    const std::string still = (dir / "still.jsonl").string();
    std::ofstream(still) << R"({"chromaring_replay":1,"seed":3,"width":1080,"height":1920}
{"f":10,"k":["Confirm"]}
{"f":12,"k":["Confirm"]}
{"f":900,"k":["Tab"]}
)";
    const nlohmann::json unturned = RunForSummary("--replay " + still, "still");
    EXPECT_EQ(unturned.at("games"), 1);
    EXPECT_NE(unturned.at("state_hash"), first.at("state_hash"));
}

}  // namespace
}  // namespace cr
