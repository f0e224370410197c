#pragma once
// The interface kit every screen is built from: texts, panels, icons, buttons on a ledge that sink
// while held, switch rows, and the canvas a screen stands on. Each widget takes a look (a small struct
// with defaults, set with designated initialisers) and is added to an object the caller names and
// places; components are added, not yet created.
//
// World units: at orthographic size 5 a view is 10 units high and 5.625 wide on a 9:16 screen. Wide
// widgets stay within 3.9 units across, so they also fit the narrowest phones (about 4.5 units at
// 19.5:9).

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/screen_fit.h"
#include "scene/ui_art.h"

namespace cr::scene {

// Type sizes of the interface (line heights, world units), the same on every screen.
inline constexpr float TYPE_TITLE = 0.82f;    // the game's name
inline constexpr float TYPE_CAPTION = 0.62f;  // a screen's caption
inline constexpr float TYPE_LINE = 0.44f;     // the one line a screen reports (score, level)
inline constexpr float TYPE_BODY = 0.32f;     // button labels, the next-level line
inline constexpr float TYPE_SMALL = 0.23f;    // notes under icons, copyright, debug labels

// Button geometry shared by the screens, world units.
inline constexpr float WIDE_BUTTON_WIDTH = 3.9f;
inline constexpr float WIDE_BUTTON_HEIGHT = 0.95f;
inline constexpr float WIDE_BUTTON_CORNER = 0.24f;
inline constexpr float ROUND_BUTTON = 0.95f;  // diameter of the small round buttons
inline constexpr float LEDGE = 0.06f;         // how far a button's face stands above its ledge

// A new object under `parent` (nullptr: the scene root) at `at`.
GameObject& Child(Scene& scene, GameObject* parent, std::string name, Vec3 at);

struct TextLook {
    float size = TYPE_BODY;  // line height
    Color color = UI_TEXT;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    int order = UI_CONTENT_ORDER;
    float maxWidth = CONTENT_WIDTH;  // a longer text shrinks to this (Text::maxWidth)
};
Text& AddText(GameObject& o, const TextLook& look, std::string text = {});
// A caption whose words come from the text table (`property`) when it is first shown.
Text& AddCaption(GameObject& o, const char* property, const TextLook& look);

// A plain rounded panel; a picture goes on it by setting the image's sprite.
struct PanelLook {
    float width = 1, height = 1;
    float corner = 0;
    Color color = UI_PANEL;
    int order = UI_FACE_ORDER;
};
UIImage& AddPanel(GameObject& o, const PanelLook& look);

// An icon `size` units square on a child "Icon" of `parent`.
UIImage& AddIcon(Scene& scene, GameObject& parent, Icon icon, float size, Color color);

// The click of the buttons whose action makes no sound of its own.
std::function<void()> WithClick(std::function<void()> action);

struct ButtonParts {
    Button* button;
    GameObject* face;  // labels and icons go on it, so they sink with it
};

// A button named `name` under `parent` at `at`: a face of `face` colour on a darker ledge.
struct ButtonLook {
    float width = WIDE_BUTTON_WIDTH, height = WIDE_BUTTON_HEIGHT;
    float corner = WIDE_BUTTON_CORNER;
    Color face = UI_PANEL;
};
ButtonParts AddButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, const ButtonLook& look,
                      std::function<void()> onClick);

// A round button with an icon half its diameter.
struct RoundButtonLook {
    float diameter = ROUND_BUTTON;
    Color face = UI_PANEL;
    Icon icon = Icon::Play;
    Color iconColor = UI_TEXT;
};
ButtonParts AddRoundButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, const RoundButtonLook& look,
                           std::function<void()> onClick);

// A wide button with a bold label from the text table.
struct WideButtonLook {
    const char* label = "";  // the label's text property
    Color face = UI_PANEL;
    Color labelColor = UI_TEXT;
};
ButtonParts AddWideButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, const WideButtonLook& look,
                          std::function<void()> onClick);

struct SwitchRow {
    Toggle* toggle;
    Button* row;
};
// A row at height `y` named after its caption's text property ("Sound" makes "SoundToggle" and
// "SoundRow"): the caption on the left, a switch on the right; a press anywhere on it flips the toggle,
// and every change of the toggle calls `changed`.
SwitchRow AddSwitchRow(Scene& scene, GameObject& canvas, const std::string& property, float y,
                       std::function<void()> changed);

struct StepRow {
    Button* down;
    Button* up;
};
// A row at height `y` named after its caption's text property ("Music" makes "MusicRow", "MusicDown"
// and "MusicUp"): the caption on the left, and on the right a minus button, a meter of `steps` bars
// lit up to `value()`, and a plus button; the buttons call `change(-1)` and `change(+1)`.
StepRow AddStepRow(Scene& scene, GameObject& canvas, const std::string& property, float y, int steps,
                   std::function<int()> value, std::function<void(int delta)> change);

// Two-line rows, TALL_ROW_HEIGHT high, for settings that need more words than a row holds.
inline constexpr float TALL_ROW_HEIGHT = 1.35f;
// A setting in percent ("Sensitivity" makes "SensitivityRow", "SensitivityDown" and "SensitivityUp"): the
// caption on top, and under it the minus button, the value ("125 %") and the plus button; the buttons
// call `change(-1)` and `change(+1)`.
StepRow AddPercentRow(Scene& scene, GameObject& canvas, const std::string& property, float y,
                      std::function<int()> percent, std::function<void(int delta)> change);
// A switch row with a note: the caption on top, under it the note (text property `noteProperty`) and
// the switch. Named and pressed like AddSwitchRow's.
SwitchRow AddTallSwitchRow(Scene& scene, GameObject& canvas, const std::string& property, const char* noteProperty,
                           float y, std::function<void()> changed);

// A screen's canvas under `view`: it covers the camera's view, and everything on the screen is placed
// from its middle.
GameObject& AddCanvas(Scene& scene, GameObject& view, std::string name = "Canvas");

// Lifts the draw order of everything drawn or pressed under `root` (itself included) by `by`: a screen
// built from these widgets then stands over the play field's HUD, and its buttons take the presses
// there.
void RaiseOrder(GameObject& root, int by);

}  // namespace cr::scene
