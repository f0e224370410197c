#include "scene/view_layout.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/ui.h"
#include "scene/ui_art.h"
#include "scene/view_table.h"
#include "ui/background_resizer.h"
#include "ui/camera_view_mover.h"
#include "ui/debug_menu_control.h"
#include "ui/game_over.h"
#include "ui/info.h"
#include "ui/level_complete.h"
#include "ui/main_menu.h"
#include "ui/settings.h"
#include "ui/simple_resource_text_setter.h"
#include "ui/ui_canvas_resizer.h"

namespace cr::scene {
namespace {

// ---- geometry shared by the screens, world units
constexpr float WIDE_BUTTON_WIDTH = 3.9f;
constexpr float WIDE_BUTTON_HEIGHT = 0.95f;
constexpr float WIDE_BUTTON_CORNER = 0.24f;
constexpr float ROUND_BUTTON = 0.95f;  // diameter of the small round buttons
constexpr float LEDGE = 0.06f;         // how far a button's face stands above its ledge
constexpr float CAPTION_Y = 3.0f;
constexpr float LOWER_BUTTON_Y = -2.7f;  // back and menu buttons

Color Lighter(Color c, float towardsWhite) { return Lerp(c, Color{1, 1, 1, c.a}, towardsWhite); }
Color Darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

// The pressed look: while the pointer holds a press that began on the button, the face sits down on
// its ledge and darkens. State per press: armed when the pointer goes down on the button, dropped at
// release or when the button's view goes away.
class ButtonLook : public Component {
public:
    Button* button = nullptr;
    GameObject* face = nullptr;
    UIImage* faceImage = nullptr;
    Color faceColor;

    void Update() override {
        const Input& input = GetScene().GetInput();
        const Camera* camera = GetScene().MainCamera();
        const bool over = camera && button->Contains(camera->ScreenToWorld(input.PointerPosition()));
        if (input.PointerDown()) armed_ = over;
        if (!input.PointerHeld()) armed_ = false;
        Show(armed_ && over);
    }
    void OnDisable() override {
        armed_ = false;
        Show(false);
    }

private:
    void Show(bool down) {
        button->pressed = down;
        const Vec3 at = face->LocalPosition();
        face->SetLocalPosition({at.x, down ? 0.0f : LEDGE, at.z});
        faceImage->color = down ? Darker(faceColor, 0.14f) : faceColor;
    }
    bool armed_ = false;
};

// A switch follows its toggle: the knob glides to the side of the state and the track takes
// the "on" colour. The first frame after the view comes up shows the state at once, without a glide.
class SwitchLook : public Component {
public:
    static constexpr float KNOB_TRAVEL = 0.22f;  // from the middle to either end
    Toggle* toggle = nullptr;
    GameObject* knob = nullptr;
    UIImage* track = nullptr;

    void OnEnable() override { snap_ = true; }
    void LateUpdate() override {
        const float target = toggle->IsOn() ? 1.0f : 0.0f;
        if (snap_) {
            position_ = target;
            snap_ = false;
        } else {
            const float step = std::min(1.0f, GetScene().GetTime().deltaTime * 18.0f);
            position_ += (target - position_) * step;
        }
        const Vec3 at = knob->LocalPosition();
        knob->SetLocalPosition({(position_ * 2 - 1) * KNOB_TRAVEL, at.y, at.z});
        track->color = Lerp(Color{0.30f, 0.32f, 0.42f, 1}, UI_SWITCH_ON, position_);
    }

private:
    bool snap_ = true;
    float position_ = 0;  // 0 off .. 1 on
};

GameObject& Child(Scene& scene, GameObject* parent, std::string name, Vec3 at) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    o.SetLocalPosition(at);
    return o;
}

Text& AddText(GameObject& o, float size, Color color, bool bold = false, TextAlign align = TextAlign::Center) {
    Text& t = o.AddComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.align = align;
    t.sortingOrder = UI_CONTENT_ORDER;
    return t;
}

// A caption whose words come from the text table when it is first shown.
Text& AddCaption(GameObject& o, const char* property, float size, Color color, bool bold = false,
                 TextAlign align = TextAlign::Center) {
    Text& t = AddText(o, size, color, bold, align);
    o.AddComponent<SimpleResourceTextSetter>().textToSet = property;
    return t;
}

UIImage& AddPanel(GameObject& o, float w, float h, float corner, Color color, int order) {
    UIImage& image = o.AddComponent<UIImage>();
    image.width = w;
    image.height = h;
    image.cornerRadius = corner;
    image.color = color;
    image.sortingOrder = order;
    return image;
}

UIImage& AddIcon(Scene& scene, GameObject& parent, Icon icon, float size, Color color) {
    GameObject& o = Child(scene, &parent, "Icon", {});
    UIImage& image = AddPanel(o, size, size, 0, color, UI_CONTENT_ORDER);
    image.sprite = IconSprite(icon);
    return image;
}

// The click of the buttons whose action makes no sound of its own.
std::function<void()> WithClick(std::function<void()> action) {
    return [action = std::move(action)] {
        if (AudioController::ac) AudioController::ac->PlayButtonPressed();
        action();
    };
}

struct ButtonParts {
    Button* button;
    GameObject* face;  // labels and icons go on it, so they sink with it
};

ButtonParts AddButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, float w, float h, float corner,
                      Color faceColor, std::function<void()> onClick) {
    GameObject& o = Child(scene, &parent, std::move(name), at);
    Button& button = o.AddComponent<Button>();
    button.width = w;
    button.height = h + LEDGE;
    button.sortingOrder = UI_FACE_ORDER;
    button.onClick = std::move(onClick);
    AddPanel(Child(scene, &o, "Ledge", {}), w, h, corner, UI_SHADOW, UI_SHADOW_ORDER);
    GameObject& face = Child(scene, &o, "Face", {0, LEDGE, 0});
    UIImage& faceImage = AddPanel(face, w, h, corner, faceColor, UI_FACE_ORDER);
    ButtonLook& look = o.AddComponent<ButtonLook>();
    look.button = &button;
    look.face = &face;
    look.faceImage = &faceImage;
    look.faceColor = faceColor;
    return {&button, &face};
}

ButtonParts AddRoundButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, float diameter,
                           Color faceColor, Icon icon, Color iconColor, std::function<void()> onClick) {
    ButtonParts parts =
        AddButton(scene, parent, std::move(name), at, diameter, diameter, diameter * 0.5f, faceColor, std::move(onClick));
    AddIcon(scene, *parts.face, icon, diameter * 0.5f, iconColor);
    return parts;
}

ButtonParts AddWideButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, const char* label,
                          Color faceColor, Color labelColor, std::function<void()> onClick) {
    ButtonParts parts = AddButton(scene, parent, std::move(name), at, WIDE_BUTTON_WIDTH, WIDE_BUTTON_HEIGHT,
                                  WIDE_BUTTON_CORNER, faceColor, std::move(onClick));
    AddCaption(Child(scene, parts.face, "Label", {}), label, TYPE_BODY, labelColor, true);
    return parts;
}

struct SwitchRow {
    Toggle* toggle;
    Button* row;
};

// A settings row named after its caption's text property ("Sound" makes "SoundToggle" and "SoundRow"):
// the caption on the left, the switch on the right; a press anywhere on it flips the toggle, and every
// change of the toggle calls `changed`.
SwitchRow AddSwitchRow(Scene& scene, GameObject& canvas, const std::string& property, float y,
                       std::function<void()> changed) {
    GameObject& toggleObject = Child(scene, &canvas, property + "Toggle", {});
    Toggle& toggle = toggleObject.AddComponent<Toggle>();
    toggle.onValueChanged = [changed = std::move(changed)](bool) { changed(); };
    ButtonParts row = AddButton(scene, canvas, property + "Row", {0, y, 0}, WIDE_BUTTON_WIDTH, WIDE_BUTTON_HEIGHT,
                                WIDE_BUTTON_CORNER, UI_PANEL, [&toggle] { toggle.SetIsOn(!toggle.IsOn()); });
    const float inset = 0.3f;
    AddCaption(Child(scene, row.face, "Label", {-WIDE_BUTTON_WIDTH * 0.5f + inset, 0, 0}), property.c_str(), TYPE_BODY,
               UI_TEXT, true, TextAlign::Left);
    GameObject& switchObject = Child(scene, row.face, "Switch", {WIDE_BUTTON_WIDTH * 0.5f - inset - 0.45f, 0, 0});
    UIImage& track = AddPanel(switchObject, 0.9f, 0.46f, 0.23f, UI_SWITCH_ON, UI_CONTENT_ORDER);
    GameObject& knob = Child(scene, &switchObject, "Knob", {});
    AddPanel(knob, 0.36f, 0.36f, 0.18f, UI_TEXT, UI_CONTENT_ORDER + 1);
    SwitchLook& look = switchObject.AddComponent<SwitchLook>();
    look.toggle = &toggle;
    look.knob = &knob;
    look.track = &track;
    return {&toggle, row.button};
}

// A ring of the four ball colours in quarters with narrow gaps, like the one the player turns.
void AddColorRing(Scene& scene, GameObject& parent, std::string name, Vec3 at, float diameter, float band,
                  const TitleColors& colors, int order) {
    GameObject& ring = Child(scene, &parent, std::move(name), at);
    for (std::size_t k = 0; k < colors.size(); ++k) {
        ShapeRenderer& quarter = Child(scene, &ring, "Quarter " + std::to_string(k), {}).AddComponent<ShapeRenderer>();
        quarter.kind = ShapeKind::Annulus;
        quarter.size = diameter;
        quarter.color = colors[k];
        quarter.sortingOrder = order;
        Material& m = quarter.GetMaterial();
        const float start = 45.0f + 90.0f * static_cast<float>(k);
        m.SetFloat("_OuterRadius", 0.5f);
        m.SetFloat("_InnerRadius", 0.5f - band / diameter);
        m.SetFloat("_StartAngle", start + 3.0f);
        m.SetFloat("_EndAngle", start + 87.0f);
    }
}

// A screen's canvas: it covers the camera's view, and everything on the screen is placed from its middle.
GameObject& AddCanvas(Scene& scene, GameObject& view, std::string name = "Canvas") {
    GameObject& canvas = Child(scene, &view, std::move(name), {});
    canvas.AddComponent<UIRect>();
    canvas.AddComponent<UICanvasResizer>();
    return canvas;
}

// Advance widths of the title's capitals in the bold face, in line heights, so letters set one by one
// keep their natural spacing.
float CapitalAdvance(char c) {
    switch (c) {
        case 'C': return 0.73f;
        case 'H': return 0.84f;
        case 'R': return 0.77f;
        case 'O': return 0.85f;
        case 'M': return 1.00f;
        case 'A': return 0.77f;
        case 'I': return 0.37f;
        case 'N': return 0.84f;
        case 'G': return 0.82f;
        default: return 0.75f;
    }
}

// One word of capitals, letter by letter so each can take its own colour; an 'O' becomes a small
// four-colour ring. Letters are spaced by their advances plus `tracking` line heights.
void AddTitleWord(Scene& scene, GameObject& parent, const std::string& word, float y, float size, float tracking,
                  const std::function<Color(std::size_t)>& colorOf, const TitleColors& colors, bool ringForO) {
    float total = 0;
    for (char c : word) total += (CapitalAdvance(c) + tracking) * size;
    total -= tracking * size;
    float x = -total * 0.5f;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const float advance = CapitalAdvance(word[i]) * size;
        const Vec3 at{x + advance * 0.5f, y, 0};
        if (ringForO && word[i] == 'O') {
            // Sized to the capitals' height and sat on their baseline.
            AddColorRing(scene, parent, "Title O", {at.x, y - size * 0.03f, 0}, size * 0.74f, size * 0.17f, colors,
                         UI_CONTENT_ORDER);
        } else {
            Text& t = AddText(Child(scene, &parent, std::string("Title ") + word[i], at), size, colorOf(i), true);
            t.text = std::string(1, word[i]);
        }
        x += advance + tracking * size;
    }
}

}  // namespace

// A view object carrying its screen component (both kept in the view's parts), and the canvas its
// content goes on.
template <class Screen, class Parts>
GameObject& StartView(Scene& scene, GameObject* parent, const char* name, Vec3 at, Parts& parts) {
    GameObject& view = Child(scene, parent, name, at);
    parts.view = &view;
    parts.screen = &view.AddComponent<Screen>();
    return AddCanvas(scene, view);
}

MainMenuParts BuildMainMenuView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors) {
    MainMenuParts parts;
    GameObject& view = Child(scene, parent, "MainMenuView", at);
    parts.view = &view;
    GameObject& canvas = AddCanvas(scene, view, "MainMenu");
    MainMenu& screen = canvas.AddComponent<MainMenu>();
    parts.screen = &screen;

    // CHROMA in the ball colours (the O is the ring itself), RING under it in white.
    TitleColors letters;
    for (std::size_t k = 0; k < colors.size(); ++k) letters[k] = Lighter(colors[k], 0.22f);
    AddTitleWord(
        scene, canvas, "CHROMA", 2.85f, TYPE_TITLE, 0.02f,
        [&letters](std::size_t i) { return letters[(i < 3 ? i : i - 1) % letters.size()]; }, colors, true);
    AddTitleWord(
        scene, canvas, "RING", 2.0f, TYPE_LINE * 1.2f, 0.55f, [](std::size_t) { return UI_TEXT; }, colors, false);

    Text& next = AddText(Child(scene, &canvas, "NextLevel", {0, 0.7f, 0}), TYPE_BODY, UI_TEXT_MUTED);
    screen.nextLevelText = &next;
    parts.nextLevelText = &next;

    const float playDiameter = 1.9f;
    AddColorRing(scene, canvas, "PlayRing", {0, -1.05f + LEDGE * 0.5f, 0}, playDiameter + 0.5f, 0.1f, colors,
                 UI_SHADOW_ORDER);
    parts.playButton = AddRoundButton(scene, canvas, "PlayButton", {0, -1.05f, 0}, playDiameter, UI_PRIMARY,
                                      Icon::Play, UI_ON_PRIMARY, [&screen] { screen.StartNewGame(); })
                           .button;

    const float sideX = 0.95f, lowerY = -3.35f;
    parts.settingsButton = AddRoundButton(scene, canvas, "SettingsButton", {-sideX, lowerY, 0}, ROUND_BUTTON, UI_PANEL,
                                          Icon::Gear, UI_TEXT, WithClick([] {
                                              if (CameraViewMover::cvm) CameraViewMover::cvm->ShowSettingsView();
                                          }))
                               .button;
    parts.infoButton = AddRoundButton(scene, canvas, "InfoButton", {sideX, lowerY, 0}, ROUND_BUTTON, UI_PANEL,
                                      Icon::Info, UI_TEXT, WithClick([] {
                                          if (CameraViewMover::cvm) CameraViewMover::cvm->ShowInfoView();
                                      }))
                           .button;
    const float noteY = lowerY - ROUND_BUTTON * 0.5f - 0.3f;
    AddCaption(Child(scene, &canvas, "SettingsNote", {-sideX, noteY, 0}), "Settings", TYPE_SMALL, UI_TEXT_MUTED);
    AddCaption(Child(scene, &canvas, "InfoNote", {sideX, noteY, 0}), "Info", TYPE_SMALL, UI_TEXT_MUTED);
    return parts;
}

GameOverParts BuildGameOverView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors) {
    GameOverParts parts;
    GameObject& canvas = StartView<GameOver>(scene, parent, "GameOverView", at, parts);
    GameOver& screen = *parts.screen;

    AddCaption(Child(scene, &canvas, "Caption", {0, 2.5f, 0}), "GameOver", TYPE_CAPTION, Lighter(colors[0], 0.35f),
               true);
    Text& score = AddText(Child(scene, &canvas, "Score", {0, 1.45f, 0}), TYPE_LINE, UI_TEXT);
    screen.scoreText = &score;
    parts.scoreText = &score;

    parts.playAgainButton = AddRoundButton(scene, canvas, "PlayAgainButton", {0, -0.45f, 0}, 1.6f, UI_PRIMARY,
                                           Icon::Retry, UI_ON_PRIMARY, [&screen] { screen.PlayAgain(); })
                                .button;
    parts.menuButton = AddRoundButton(scene, canvas, "MenuButton", {0, LOWER_BUTTON_Y, 0}, ROUND_BUTTON, UI_PANEL,
                                      Icon::Home, UI_TEXT, WithClick([] {
                                          if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenuNextToGameOverView();
                                      }))
                           .button;
    return parts;
}

LevelCompleteParts BuildLevelCompleteView(Scene& scene, GameObject* parent, Vec3 at, const TitleColors& colors) {
    LevelCompleteParts parts;
    GameObject& canvas = StartView<LevelComplete>(scene, parent, "LevelCompleteView", at, parts);
    LevelComplete& screen = *parts.screen;

    // The whole ring, in one piece again: the level's goal is met.
    AddColorRing(scene, canvas, "Ring", {0, 2.75f, 0}, 1.5f, 0.2f, colors, UI_CONTENT_ORDER);
    // A long pattern with a large number must still fit across a narrow phone.
    Text& message = AddText(Child(scene, &canvas, "Message", {0, 1.45f, 0}), TYPE_LINE * 0.85f, Lighter(colors[1], 0.3f),
                            true);
    screen.levelCompletedText = &message;
    parts.levelCompletedText = &message;

    parts.nextLevelButton = AddWideButton(scene, canvas, "NextLevelButton", {0, -0.45f, 0}, "PlayNextLevel", UI_PRIMARY,
                                          UI_ON_PRIMARY, [&screen] { screen.PlayNextLevel(); })
                                .button;
    parts.menuButton = AddRoundButton(scene, canvas, "MenuButton", {0, LOWER_BUTTON_Y, 0}, ROUND_BUTTON, UI_PANEL,
                                      Icon::Home, UI_TEXT, WithClick([&screen] { screen.BackToMainMenu(); }))
                           .button;
    return parts;
}

SettingsParts BuildSettingsView(Scene& scene, GameObject* parent, Vec3 at) {
    SettingsParts parts;
    GameObject& canvas = StartView<Settings>(scene, parent, "SettingsView", at, parts);
    Settings& screen = *parts.screen;

    AddCaption(Child(scene, &canvas, "Caption", {0, CAPTION_Y, 0}), "Settings", TYPE_CAPTION, UI_TEXT, true);

    // The switch rows: the sound, and under it the shapes of the colour-blind aid.
    const SwitchRow sound = AddSwitchRow(scene, canvas, "Sound", 1.3f, [&screen] { screen.SoundSettingsChanged(); });
    screen.soundToggle = sound.toggle;
    parts.soundToggle = sound.toggle;
    parts.soundSwitch = sound.row;
    const SwitchRow shapes =
        AddSwitchRow(scene, canvas, "Shapes", 0.15f, [&screen] { screen.ShapesSettingsChanged(); });
    screen.shapesToggle = shapes.toggle;
    parts.shapesToggle = shapes.toggle;
    parts.shapesSwitch = shapes.row;

    parts.adsPrivacyButton = AddWideButton(scene, canvas, "AdsPrivacyButton", {0, -1.1f, 0}, "AdsPrivacySettings",
                                           UI_PANEL, UI_TEXT, WithClick([&screen] { screen.ShowAdsPrivacySettinngs(); }))
                                 .button;
    parts.backButton = AddRoundButton(scene, canvas, "BackButton", {0, LOWER_BUTTON_Y, 0}, ROUND_BUTTON, UI_PANEL,
                                      Icon::Back, UI_TEXT, WithClick([&screen] { screen.BackToMainMenuButton(); }))
                           .button;
    return parts;
}

InfoParts BuildInfoView(Scene& scene, GameObject* parent, Vec3 at) {
    InfoParts parts;
    GameObject& canvas = StartView<Info>(scene, parent, "InfoView", at, parts);
    Info& screen = *parts.screen;

    AddCaption(Child(scene, &canvas, "Caption", {0, CAPTION_Y, 0}), "Info", TYPE_CAPTION, UI_TEXT, true);
    AddCaption(Child(scene, &canvas, "Copyright", {0, 1.3f, 0}), "Copyright", TYPE_SMALL, UI_TEXT_MUTED);
    parts.privacyPolicyButton = AddWideButton(scene, canvas, "PrivacyPolicyButton", {0, 0.0f, 0}, "PrivacyPolicy",
                                              UI_PANEL, UI_TEXT, WithClick([&screen] { screen.ShowPrivacyPolicy(); }))
                                    .button;
    // Phones have a back key; this is for everyone else.
    parts.backButton = AddRoundButton(scene, canvas, "BackButton", {0, LOWER_BUTTON_Y, 0}, ROUND_BUTTON, UI_PANEL,
                                      Icon::Back, UI_TEXT, WithClick([] {
                                          if (CameraViewMover::cvm) CameraViewMover::cvm->ShowMainMenu();
                                      }))
                           .button;
    return parts;
}

DebugPanelParts BuildDebugPanel(Scene& scene, GameObject& parent, Vec3 at) {
    DebugPanelParts parts;
    GameObject& panel = Child(scene, &parent, "DebugPanel", at);
    parts.panel = &panel;
    DebugMenuControl& control = panel.AddComponent<DebugMenuControl>();
    parts.control = &control;
    AddPanel(panel, 4.3f, 0.74f, 0.16f, Color{0.02f, 0.02f, 0.05f, 0.55f}, UI_SHADOW_ORDER - 1);

    constexpr float w = 0.98f, h = 0.5f, gap = 0.07f;
    auto add = [&](int slot, const char* name, const char* label, std::function<void()> action) {
        const float x = (static_cast<float>(slot) - 1.5f) * (w + gap);
        ButtonParts b = AddButton(scene, panel, name, {x, -LEDGE * 0.5f, 0}, w, h, 0.12f, UI_PANEL, WithClick(std::move(action)));
        Text& t = AddText(Child(scene, b.face, "Label", {}), TYPE_SMALL, UI_TEXT, true);
        // Developer words, not the player's: they stay out of the text table.
        t.text = label;
        return b.button;
    };
    parts.previousLevelButton = add(0, "PreviousLevelButton", "LVL -", [] {
        if (GameManager::gm) GameManager::gm->LevelPrev();
    });
    parts.nextLevelButton = add(1, "NextLevelButton", "LVL +", [] {
        if (GameManager::gm) GameManager::gm->LevelNext();
    });
    parts.resetDataButton = add(2, "ResetDataButton", "RESET", [] {
        if (GameManager::gm) GameManager::gm->ResetData();
    });
    parts.hideButton = add(3, "HideButton", "HIDE", [&control] { control.HideDebugMenu(); });
    panel.SetActive(false);
    return parts;
}

BackgroundResizer& BuildBackground(Scene& scene, GameObject& camera) {
    // In front of the camera, behind everything drawn.
    GameObject& o = Child(scene, &camera, "Background", {0, 0, 10});
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = BackgroundSprite();
    r.sortingOrder = BACKGROUND_ORDER;
    return o.AddComponent<BackgroundResizer>();
}

ViewObjects BuildViews(Scene& scene, GameObject& camera, GameObject& playView, const ViewLayoutSettings& settings) {
    ViewObjects v;
    camera.SetLocalPosition(settings.cameraStart);
    v.mover = &camera.AddComponent<CameraViewMover>();
    v.background = &BuildBackground(scene, camera);

    v.playCanvas = &AddCanvas(scene, playView);
    // Between the goal message and the bottom line of the HUD.
    if (settings.debug) v.debugPanel = BuildDebugPanel(scene, *v.playCanvas, {0, -3.85f, 0});

    v.mainMenu = BuildMainMenuView(scene, nullptr, settings.mainMenu, settings.titleColors);
    v.gameOver = BuildGameOverView(scene, nullptr, settings.gameOver, settings.titleColors);
    v.levelComplete = BuildLevelCompleteView(scene, nullptr, settings.levelComplete, settings.titleColors);
    v.settings = BuildSettingsView(scene, nullptr, settings.settings);
    v.settings.screen->privacyPolicyUrl = settings.privacyPolicyUrl;
    v.info = BuildInfoView(scene, nullptr, settings.info);

    CameraViewMover& mover = *v.mover;
    mover.playView = &playView;
    mover.mainMenuView = v.mainMenu.view;
    mover.gameOverView = v.gameOver.view;
    mover.levelCompleteView = v.levelComplete.view;
    mover.settingsView = v.settings.view;
    mover.infoView = v.info.view;
    mover.debugMenu = v.debugPanel.control;
    return v;
}

void OpenView(Scene&, const std::string& name) {
    CameraViewMover* views = CameraViewMover::cvm;
    if (!views) {
        log::Line("no views to open " + name + " in");
        return;
    }
    if (const NamedView* view = FindView(name)) view->open(*views);
    else log::Line("no view called " + name + " (" + ViewNames() + ")");
}

}  // namespace cr::scene
