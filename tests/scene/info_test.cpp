// The info screen, its licences page, the privacy policy and the consent form, on the whole game scene
// as a player meets them: what each shows (through the draw list, inside the camera's view), what each
// button opens (a file that ships with the game, never a network address), and how the answer of the
// consent form is kept and reaches the ad requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "game/game_data.h"
#include "platform/camera.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_list_json.h"
#include "platform/game_object.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "scene/game_scene.h"
#include "scene/game_world.h"
#include "scene/view_layout.h"
#include "scene/view_table.h"
#include "services/admob_android.h"
#include "services/consent_sdk.h"
#include "services/local_consent_manager.h"
#include "services/service_host.h"
#include "ui/camera_view_mover.h"
#include "ui/consent_form.h"
#include "ui/info.h"
#include "ui/texts.h"
#include "scene/ui_art.h"

namespace cr {
namespace {

namespace fs = std::filesystem;
using testing::GameWorld;

constexpr int SLIDE_FRAMES = 32;  // 0.5 s and a frame to spare

std::string Shown(const GameWorld& w) { return scene::ShownView(w.scene); }

// Every text drawn inside the camera's view this frame.
std::set<std::string> TextsOnScreen(const GameWorld& w) {
    DrawList list;
    BuildDrawList(w.scene, list);
    const float halfH = list.orthographicSize, halfW = halfH * list.pixelWidth / list.pixelHeight;
    std::set<std::string> out;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawKind::Text || !item.text) continue;
        if (std::abs(item.position.x - list.cameraPosition.x) > halfW ||
            std::abs(item.position.y - list.cameraPosition.y) > halfH)
            continue;
        out.insert(*item.text);
    }
    return out;
}

// Pictures (images with a sprite) drawn inside the camera's view.
int PicturesOnScreen(const GameWorld& w) {
    DrawList list;
    BuildDrawList(w.scene, list);
    const float halfH = list.orthographicSize, halfW = halfH * list.pixelWidth / list.pixelHeight;
    int n = 0;
    for (const DrawItem& item : list.items)
        if (item.kind == DrawKind::Image && item.sprite &&
            std::abs(item.position.x - list.cameraPosition.x) <= halfW &&
            std::abs(item.position.y - list.cameraPosition.y) <= halfH)
            ++n;
    return n;
}

// The file a file:// address names.
fs::path FileOf(const std::string& address) {
    EXPECT_EQ(address.rfind("file://", 0), 0u) << address << " is not a local file";
    std::string path;
    for (std::size_t i = 7; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size()) {
            path += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += address[i];
        }
    }
    return path;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The world with its URLs caught, on the info screen.
struct InfoWorld {
    InfoWorld() {
        w.scene.GetServices().urls = &urls;
        w.Frames(3);
        w.Tap("InfoButton");
        w.Frames(SLIDE_FRAMES);
    }
    GameWorld w;
    LoggingUrlOpener urls;
};

// The drawings of how to play are painted when the screen is first drawn, not at the start: before, on
// the main menu, they have no pixels; once shown, each is a drawing (solid strokes on a clear ground).
TEST(InfoScreenTest, TheDrawingsArePaintedWhenTheScreenIsFirstShown) {
    GameWorld w;
    w.Frames(3);
    const GameObject* info = w.scene.Find("InfoView");
    ASSERT_NE(info, nullptr);
    std::vector<const Image*> drawings;
    for (const char* line : {"HowTurn", "HowMatch", "HowHeal"}) {
        const GameObject* row = info->FindDescendant(line);
        const GameObject* picture = row ? row->FindChild("Picture") : nullptr;
        ASSERT_NE(picture, nullptr) << line;
        const UIImage* image = picture->GetComponent<UIImage>();
        ASSERT_TRUE(image && image->sprite && image->sprite->texture) << line;
        drawings.push_back(image->sprite->texture.get());
    }
    {
        DrawList list;
        BuildDrawList(w.scene, list);
    }
    for (const Image* d : drawings) EXPECT_FALSE(d->IsReady()) << "painted while the main menu is shown";

    w.Tap("InfoButton");
    w.Frames(SLIDE_FRAMES);
    ASSERT_EQ(Shown(w), "info");
    EXPECT_GE(PicturesOnScreen(w), 5);
    for (const Image* d : drawings) {
        ASSERT_TRUE(d->IsReady());
        int solid = 0, clear = 0;
        for (int y = 0; y < d->Height(); ++y)
            for (int x = 0; x < d->Width(); ++x) {
                solid += d->Pixel(x, y)[3] == 255;
                clear += d->Pixel(x, y)[3] == 0;
            }
        EXPECT_GT(solid, d->Width() * d->Height() / 50);
        EXPECT_GT(clear, d->Width() * d->Height() / 4);
    }
}

TEST(InfoScreenTest, ShowsHowToPlayTheVersionAndCopyrightAndTheWaysOn) {
    InfoWorld iw;
    GameWorld& w = iw.w;
    ASSERT_EQ(Shown(w), "info");
    const std::set<std::string> texts = TextsOnScreen(w);
    for (const std::string& expected :
         {Texts::Info(), Texts::HowToPlay(), Texts::HowTurn(), Texts::HowMatch(), Texts::HowHeal(),
          "Version " + std::string(CHROMARING_VERSION), Texts::Copyright(), Texts::PrivacyPolicy(), Texts::Licenses()})
        EXPECT_TRUE(texts.contains(expected)) << "the info screen does not show: " << expected;
    // Each line of how to play has its drawing, and the dead zone its skull; the back button its icon.
    EXPECT_GE(PicturesOnScreen(w), 5);
    // The licences are a page of their own, not yet shown.
    for (const Info::License& l : Info::LICENSES) {
        const std::string& line = Texts::ForKey(l.textKey);
        EXPECT_FALSE(texts.contains(line.substr(0, line.find('\n')))) << l.textKey;
    }
}

TEST(InfoScreenTest, TheLicencesPageListsEveryLicenceAndTheBackKeyReturnsToTheInfoPage) {
    InfoWorld iw;
    GameWorld& w = iw.w;
    w.Tap("LicensesButton");
    w.Frame();
    EXPECT_EQ(Shown(w), "licenses");
    const std::set<std::string> texts = TextsOnScreen(w);
    EXPECT_TRUE(texts.contains(Texts::LicensesCaption()));
    // Each licence by name, and its licence with what it is for on the line under it.
    for (const char* name :
         {"SDL2", "SDL2_ttf", "OpenSSL", "libwebp", "nlohmann/json", "stb", "DejaVu fonts", "crypto-js", "Emscripten"})
        EXPECT_TRUE(texts.contains(name)) << name;
    for (const Info::License& l : Info::LICENSES) {
        const std::string& line = Texts::ForKey(l.textKey);
        ASSERT_NE(line.find('\n'), std::string::npos) << l.textKey << " has no licence line";
        EXPECT_TRUE(texts.contains(line.substr(line.find('\n') + 1))) << l.textKey;
    }
    EXPECT_FALSE(texts.contains(Texts::HowTurn())) << "the info page gives way to the licences";

    const Vec3 camera = w.scene.MainCamera()->Object().Position();
    w.PressKey(Key::Back);
    w.Frames(SLIDE_FRAMES);
    EXPECT_EQ(Shown(w), "info");
    EXPECT_EQ(w.scene.MainCamera()->Object().Position(), camera) << "the camera stays on the info screen";
    EXPECT_TRUE(TextsOnScreen(w).contains(Texts::HowTurn()));
    w.PressKey(Key::Back);
    w.Frames(SLIDE_FRAMES);
    EXPECT_EQ(Shown(w), "menu");

    // The next visit starts on the info page again.
    w.Tap("InfoButton");
    w.Frames(SLIDE_FRAMES);
    w.Tap("LicensesButton");
    w.Tap("LicensesBackButton");
    EXPECT_EQ(Shown(w), "info");
}

TEST(InfoScreenTest, EachLicenceLineOpensItsShippedText) {
    InfoWorld iw;
    GameWorld& w = iw.w;
    w.Tap("LicensesButton");
    for (const Info::License& l : Info::LICENSES) {
        SCOPED_TRACE(std::string(l.textKey));
        iw.urls.lastUrl.clear();
        w.Tap(("License " + std::string(l.textKey)).c_str());
        const fs::path file = FileOf(iw.urls.lastUrl);
        EXPECT_EQ(fs::canonical(file.parent_path().parent_path()), fs::canonical(w.scene.GetServices().resources->AssetDir()));
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        // The text names what it is the licence of, and is the licence, not only a notice.
        const std::string& line = Texts::ForKey(l.textKey);
        const std::string text = FileText(file);
        EXPECT_NE(text.find(line.substr(0, line.find('\n'))), std::string::npos);
        EXPECT_GT(text.size(), 600u);
    }
    EXPECT_EQ(Shown(w), "licenses") << "the game stays where it was";
}

TEST(InfoScreenTest, ThePrivacyPolicyIsTheShippedPageAndNamesNoAddressToGoTo) {
    InfoWorld iw;
    GameWorld& w = iw.w;
    w.Tap("PrivacyPolicyButton");
    const fs::path page = FileOf(iw.urls.lastUrl);
    ASSERT_TRUE(fs::is_regular_file(page)) << iw.urls.lastUrl;
    EXPECT_EQ(fs::canonical(page), fs::canonical(w.scene.GetServices().resources->AssetDir() / "privacy.html"));
    const std::string html = FileText(page);
    EXPECT_NE(html.find("<title>Chroma Ring — Privacy policy</title>"), std::string::npos);
    // What it must tell truthfully: where the saves are, where the statistics go, where the ads come from.
    for (const char* said : {"prefs.json", "analytics.jsonl", "localStorage", "developer console", "local ad layer"})
        EXPECT_NE(html.find(said), std::string::npos) << said;
    EXPECT_EQ(html.find("http"), std::string::npos) << "a page that ships with the game links nowhere";

    // No file the game ships names a made-up address.
    for (const auto& entry : fs::recursive_directory_iterator(w.scene.GetServices().resources->AssetDir())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(FileText(entry.path()).find(".example"), std::string::npos) << entry.path();
    }
}

// On the tallest and on the smallest phone screens every word of these screens is inside the screen,
// measured as drawn (after fitting), and no two of their lines overlap.
TEST(InfoScreenTest, EveryTextOfTheNewScreensFitsTheScreen) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2400}}) {
        for (const char* view : {"info", "licenses", "consent"}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + view);
            Scene scene(SceneSettings{.screenWidth = width, .screenHeight = height});
            PrefsStore prefs(std::make_unique<MemoryPrefsStorage>());
            scene.GetServices().prefs = &prefs;
            scene::SceneContext ctx;
            ctx.headless = true;
            ctx.dataDir = testing::FreshDir("fit");
            ctx.view = view;
            std::string error;
            const auto run = scene::BuildGameScene(scene, ctx, error);
            ASSERT_TRUE(run) << error;
            for (int i = 0; i < 60; ++i) {
                InputState in;
                run->BeforeFrame(in);
                scene.Frame(in);
            }
            ASSERT_EQ(scene::ShownView(scene), view);
            DrawList list;
            BuildDrawList(scene, list);
            const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
            struct Line {
                std::string text;
                Rect rect;
                bool overlay;  // the consent form's, over the dimmed screen under it
            };
            std::vector<Line> lines;
            for (const DrawItem& item : list.items) {
                if (item.kind != DrawKind::Text || !item.text || item.text->empty()) continue;
                const Rect r = ScreenRect(list, item);
                // Other views stand a screen or more away; only what is on this screen counts.
                if (r.x > screen.w || r.x + r.w < 0 || r.y > screen.h || r.y + r.h < 0) continue;
                EXPECT_TRUE(screen.Contains({r.x, r.y}) && screen.Contains({r.x + r.w, r.y + r.h}))
                    << *item.text << " leaves the screen";
                lines.push_back({*item.text, r, item.sortingOrder >= scene::OVERLAY_LIFT});
            }
            EXPECT_GE(lines.size(), 6u);
            // The settings' words under the consent form's dim may lie under the form's own.
            for (std::size_t a = 0; a < lines.size(); ++a)
                for (std::size_t b = a + 1; b < lines.size(); ++b) {
                    if (lines[a].overlay != lines[b].overlay) continue;
                    const Rect &p = lines[a].rect, &q = lines[b].rect;
                    const float overlapX = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
                    const float overlapY = std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y);
                    EXPECT_FALSE(overlapX > 1 && overlapY > 1) << lines[a].text << " and " << lines[b].text;
                }
        }
    }
}

// ---- the consent form

struct ConsentWorld {
    ConsentWorld() {
        w.scene.GetServices().urls = &urls;
        w.Frames(3);
        w.Tap("SettingsButton");
        w.Frames(SLIDE_FRAMES);
    }
    std::string Npa() const {
        return AdMobAndroid::CreateAdRequest(ServiceHost::host->Settings()).Extra("npa");
    }
    const PrefMap& Saved() { return dynamic_cast<MemoryPrefsStorage&>(w.prefs.Storage()).saved; }
    bool Ticked(const char* answer) const {
        const GameObject* mark = w.scene.Find(std::string(answer) + "Chosen");
        return mark && mark->ActiveInHierarchy();
    }
    GameWorld w;
    LoggingUrlOpener urls;
};

TEST(ConsentFormTest, TheAnswerIsSavedAndTheNextAdRequestFollowsIt) {
    const struct {
        const char* button;
        int saved;
        const char* npa;
    } cases[] = {{"PersonalisedButton", 1, "0"}, {"NotPersonalisedButton", 0, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ConsentWorld cw;
        GameWorld& w = cw.w;
        EXPECT_EQ(cw.Npa(), "1") << "not personalised before any answer";
        w.Tap("AdsPrivacyButton");
        w.Frame();  // the captions take their words on the form's first frame
        ASSERT_EQ(Shown(w), "consent");
        EXPECT_FALSE(cw.Ticked("PersonalisedButton") || cw.Ticked("NotPersonalisedButton"))
            << "no answer is suggested";
        const std::set<std::string> texts = TextsOnScreen(w);
        for (const std::string& t : {Texts::ConsentTitle(), Texts::ConsentQuestion(), Texts::ConsentPersonalised(),
                                     Texts::ConsentNotPersonalised(), Texts::PrivacyPolicy()})
            EXPECT_TRUE(texts.contains(t)) << t;
        EXPECT_TRUE(texts.contains(Texts::ConsentNote()));
        EXPECT_FALSE(texts.contains(Texts::ConsentNoteAnswered()));

        w.Tap(c.button);
        EXPECT_EQ(Shown(w), "settings") << "an answer closes the form";
        ASSERT_TRUE(cw.Saved().contains(LocalConsentManager::KEY));
        EXPECT_EQ(std::get<int>(cw.Saved().at(LocalConsentManager::KEY)), c.saved);
        EXPECT_EQ(cw.Npa(), c.npa);
        // Opened again, it shows the answer in force, and its note no longer says "until you choose".
        w.Tap("AdsPrivacyButton");
        w.Frame();
        EXPECT_EQ(cw.Ticked(c.button), true);
        const std::set<std::string> again = TextsOnScreen(w);
        EXPECT_TRUE(again.contains(Texts::ConsentNoteAnswered()));
        EXPECT_FALSE(again.contains(Texts::ConsentNote()));
    }
}

TEST(ConsentFormTest, WhileOpenItTakesThePressesAndTheBackKeyClosesOnlyTheForm) {
    ConsentWorld cw;
    GameWorld& w = cw.w;
    w.Tap("AdsPrivacyButton");
    ASSERT_EQ(Shown(w), "consent");
    const Vec3 camera = w.scene.MainCamera()->Object().Position();

    // The settings' sound row lies under the form: pressing there reaches it not.
    const bool soundOn = GameData::gd->isSoundOn;
    w.Tap("SoundRow");
    EXPECT_EQ(GameData::gd->isSoundOn, soundOn);
    EXPECT_EQ(Shown(w), "consent");

    w.PressKey(Key::Back);
    w.Frames(SLIDE_FRAMES);
    EXPECT_EQ(Shown(w), "settings") << "the key closed the form, and the settings stayed";
    EXPECT_EQ(w.scene.MainCamera()->Object().Position(), camera);
    EXPECT_FALSE(cw.Saved().contains(LocalConsentManager::KEY)) << "closing answers nothing";
    EXPECT_EQ(cw.Npa(), "1");

    // Its privacy policy line opens the shipped page too.
    w.Tap("AdsPrivacyButton");
    w.Tap("ConsentPrivacyButton");
    EXPECT_EQ(FileOf(cw.urls.lastUrl).filename(), "privacy.html");
    w.Tap("ConsentCloseButton");
    EXPECT_EQ(Shown(w), "settings");
}

TEST(ConsentFormTest, TheAdsPrivacyButtonIsHiddenWhereThereIsNoFormToOpen) {
    for (const bool form : {true, false}) {
        SCOPED_TRACE(form ? "the game's own consent form" : "no consent manager");
        GameWorld w;
        if (!form) ConsentSDK::Reset();  // the desktop bridge, which reaches no consent manager
        w.Frames(3);
        w.Tap("SettingsButton");
        w.Frames(SLIDE_FRAMES);
        EXPECT_EQ(w.scene.Find("AdsPrivacyButton")->ActiveInHierarchy(), form);
        EXPECT_EQ(TextsOnScreen(w).contains(Texts::AdsPrivacySettings()), form);
    }
}

}  // namespace
}  // namespace cr
