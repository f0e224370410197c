/*
 * Builds the interface's widgets out of scene objects and components, and keeps their looks up to
 * date while a screen runs. The Add functions create child objects, attach panels, texts and
 * buttons, and hand back pointers or references to the parts a caller may need later. The moving
 * parts are small look components that poll each frame: they read the pointer, a toggle or a
 * caller's function and write positions, colours or text, so nothing has to notify them of a
 * change. They hold plain pointers to the parts of their widget and use them unchecked, so each
 * builder fills these in right after adding the component.
 */
#include "scene/widgets.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "fx/audio_controller.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/renderers.h"
#include "ui/simple_resource_text_setter.h"
#include "ui/ui_canvas_resizer.h"

namespace cr::scene {
namespace {

// The pressed look: while the pointer holds a press that began on the button, the face sits down on
// its ledge and darkens. State per press: armed when the pointer goes down on the button, dropped at
// release or when the button's view goes away.
class PressLook : public Component {
public:
    // The builder sets these before the first Update or OnDisable, since both go through Show,
    // which uses all three without a check.
    Button* button = nullptr;
    GameObject* face = nullptr;
    UIImage* faceImage = nullptr;
    // The colour at rest. Show writes the image's colour every frame, so a lasting change of the
    // face's colour has to be made here and not on the image.
    Color faceColor;

    void Update() override {
        const Input& input = GetScene().GetInput();
        const Camera* camera = GetScene().MainCamera();
        const bool over = camera && button->Contains(camera->ScreenToWorld(input.PointerPosition()));
        // Arming is decided only at the moment the pointer goes down. A press that began elsewhere
        // and slides onto the button never sinks it, while one that began here and slides off
        // rises and sinks again when it comes back, because armed_ stays set.
        if (input.PointerDown()) armed_ = over;
        // Comes after the arming line, so a frame that reports the pointer down but no longer held
        // ends unarmed.
        if (!input.PointerHeld()) armed_ = false;
        Show(armed_ && over);
    }
    void OnDisable() override {
        // A disabled component gets no updates, so without this the button would come back still
        // sunk and marked as pressed.
        armed_ = false;
        Show(false);
    }

private:
    void Show(bool down) {
        button->pressed = down;
        const Vec3 at = face->LocalPosition();
        // Only y is set, to 0 when down and LEDGE when up. Both are absolute heights and not
        // steps, so repeating the call each frame does not make the face drift.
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
        // Taking the target directly leaves no old position to glide from, so a toggle changed
        // while the view was hidden comes up already in place.
        if (snap_) {
            position_ = target;
            snap_ = false;
        } else {
            // The share of the remaining distance covered this frame. At 60 frames a second it is
            // 18 / 60 = 0.3, so a knob going from 0 to 1 passes 0.3, then 0.51. The limit of 1
            // matters for frames longer than 1/18 second, which would otherwise carry the knob
            // past its end.
            const float step = std::min(1.0f, GetScene().GetTime().deltaTime * 18.0f);
            position_ += (target - position_) * step;
        }
        const Vec3 at = knob->LocalPosition();
        // Maps 0..1 to -0.22..+0.22 around the middle of the track.
        knob->SetLocalPosition({(position_ * 2 - 1) * KNOB_TRAVEL, at.y, at.z});
        track->color = Lerp(Color{0.30f, 0.32f, 0.42f, 1}, UI_SWITCH_ON, position_);
    }

private:
    bool snap_ = true;
    float position_ = 0;  // 0 off .. 1 on
};

// A meter follows its value: bars up to the value are lit, the others dim.
class StepMeterLook : public Component {
public:
    std::vector<UIImage*> bars;
    std::function<int()> value;

    void LateUpdate() override {
        // With no function set the meter reads 0 and every bar is dim. The result needs no
        // clamping: a negative value lights nothing, and one above the number of bars lights them
        // all.
        const int lit = value ? value() : 0;
        for (std::size_t i = 0; i < bars.size(); ++i)
            bars[i]->color = static_cast<int>(i) < lit ? UI_SWITCH_ON : Color{0.30f, 0.32f, 0.42f, 1};
    }
};

// A number shown as "N %", written only when it changes (so an open screen makes no text each frame).
class PercentLook : public Component {
public:
    Text* text = nullptr;
    std::function<int()> percent;

    void LateUpdate() override {
        const int now = percent ? percent() : 0;
        // shown_ starts at 0, so a first value of 0 looks unchanged; the test for empty text makes
        // sure that "0 %" is still written once.
        if (now == shown_ && !text->text.empty()) return;
        shown_ = now;
        text->text = std::to_string(now) + " %";
    }

private:
    int shown_ = 0;
};

// The switch of a switch row, following `toggle`.
void AddSwitch(Scene& scene, GameObject& face, Toggle& toggle, Vec3 at) {
    GameObject& switchObject = Child(scene, &face, "Switch", at);
    UIImage& track = AddPanel(switchObject, {.width = 0.9f,
                                             .height = 0.46f,
                                             .corner = 0.23f,
                                             .color = UI_SWITCH_ON,
                                             .order = UI_CONTENT_ORDER});
    GameObject& knob = Child(scene, &switchObject, "Knob", {});
    // At the end of its travel the knob's edge is 0.22 + 0.18 = 0.40 from the middle of a track
    // that reaches 0.45. The gap of 0.05 equals the one above and below it, (0.46 - 0.36) / 2, so
    // the sizes and KNOB_TRAVEL have to change together.
    AddPanel(knob, {.width = 0.36f, .height = 0.36f, .corner = 0.18f, .color = UI_TEXT, .order = UI_CONTENT_ORDER + 1});
    SwitchLook& look = switchObject.AddComponent<SwitchLook>();
    look.toggle = &toggle;
    look.knob = &knob;
    look.track = &track;
}

// Minus and plus: small round buttons, their signs drawn as bars.
StepRow AddSigns(Scene& scene, GameObject& face, const std::string& property, float minusX, float plusX, float y,
                 const std::function<void(int)>& change) {
    constexpr float SMALL = 0.6f;
    const ButtonLook round{.width = SMALL, .height = SMALL, .corner = SMALL * 0.5f, .face = Lighter(UI_PANEL, 0.12f)};
    // Puts the sign on the button's face so that it sinks with it. A plus is the minus bar with an
    // upright one of the same size across it.
    auto sign = [&](ButtonParts parts, bool plus) {
        AddPanel(Child(scene, parts.face, "Bar", {}),
                 {.width = 0.26f, .height = 0.07f, .corner = 0.035f, .color = UI_TEXT, .order = UI_CONTENT_ORDER});
        if (plus)
            AddPanel(Child(scene, parts.face, "Stem", {}),
                     {.width = 0.07f, .height = 0.26f, .corner = 0.035f, .color = UI_TEXT, .order = UI_CONTENT_ORDER});
        return parts.button;
    };
    // Each button keeps its own copy of `change`, so a callable with state inside it would not
    // share that state between the two; state has to be reached through a pointer or reference.
    Button* down = sign(AddButton(scene, face, property + "Down", {minusX, y, 0}, round, [change] { change(-1); }), false);
    Button* up = sign(AddButton(scene, face, property + "Up", {plusX, y, 0}, round, [change] { change(+1); }), true);
    return {down, up};
}

}  // namespace

GameObject& Child(Scene& scene, GameObject* parent, std::string name, Vec3 at) {
    // The object is created under its parent first, so `at` is measured from the parent.
    GameObject& o = scene.CreateObject(std::move(name), parent);
    o.SetLocalPosition(at);
    return o;
}

Text& AddText(GameObject& o, const TextLook& look, std::string text) {
    Text& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = look.size;
    t.color = look.color;
    t.bold = look.bold;
    t.align = look.align;
    t.sortingOrder = look.order;
    t.maxWidth = look.maxWidth;
    return t;
}

Text& AddCaption(GameObject& o, const char* property, const TextLook& look) {
    Text& t = AddText(o, look);
    o.AddComponent<SimpleResourceTextSetter>().textToSet = property;
    return t;
}

UIImage& AddPanel(GameObject& o, const PanelLook& look) {
    UIImage& image = o.AddComponent<UIImage>();
    image.width = look.width;
    image.height = look.height;
    image.cornerRadius = look.corner;
    image.color = look.color;
    image.sortingOrder = look.order;
    return image;
}

UIImage& AddIcon(Scene& scene, GameObject& parent, Icon icon, float size, Color color) {
    GameObject& o = Child(scene, &parent, "Icon", {});
    UIImage& image = AddPanel(o, {.width = size, .height = size, .color = color, .order = UI_CONTENT_ORDER});
    image.sprite = IconSprite(icon);
    return image;
}

std::function<void()> WithClick(std::function<void()> action) {
    // The sound is requested before the action runs, and the action still runs when there is no
    // audio controller. `action` must not be empty, as calling an empty std::function throws.
    return [action = std::move(action)] {
        if (AudioController::ac) AudioController::ac->PlayButtonPressed();
        action();
    };
}

ButtonParts AddButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, const ButtonLook& look,
                      std::function<void()> onClick) {
    GameObject& o = Child(scene, &parent, std::move(name), at);
    Button& button = o.AddComponent<Button>();
    button.width = look.width;
    // The pressable height takes in the ledge and the raised face together: 0.95 + 0.06 = 1.01 for
    // a standard row.
    button.height = look.height + LEDGE;
    button.cornerRadius = look.corner;
    button.sortingOrder = UI_FACE_ORDER;
    // The action is stored as given, without a click sound; a caller who wants one wraps it in
    // WithClick.
    button.onClick = std::move(onClick);
    // One look serves both panels, so ledge and face keep the same size and corners; only colour
    // and draw order change before the face is added.
    PanelLook panel{.width = look.width, .height = look.height, .corner = look.corner, .color = UI_SHADOW,
                    .order = UI_SHADOW_ORDER};
    AddPanel(Child(scene, &o, "Ledge", {}), panel);
    GameObject& face = Child(scene, &o, "Face", {0, LEDGE, 0});
    panel.color = look.face;
    panel.order = UI_FACE_ORDER;
    UIImage& faceImage = AddPanel(face, panel);
    PressLook& press = o.AddComponent<PressLook>();
    press.button = &button;
    press.face = &face;
    press.faceImage = &faceImage;
    press.faceColor = look.face;
    return {&button, &face};
}

ButtonParts AddRoundButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, const RoundButtonLook& look,
                           std::function<void()> onClick) {
    // A corner radius of half the side turns the square into a circle.
    const ButtonLook round{
        .width = look.diameter, .height = look.diameter, .corner = look.diameter * 0.5f, .face = look.face};
    ButtonParts parts = AddButton(scene, parent, std::move(name), at, round, std::move(onClick));
    AddIcon(scene, *parts.face, look.icon, look.diameter * 0.5f, look.iconColor);
    return parts;
}

ButtonParts AddWideButton(Scene& scene, GameObject& parent, std::string name, Vec3 at, const WideButtonLook& look,
                          std::function<void()> onClick) {
    ButtonParts parts = AddButton(scene, parent, std::move(name), at, {.face = look.face}, std::move(onClick));
    AddCaption(Child(scene, parts.face, "Label", {}), look.label,
               {.size = TYPE_BODY, .color = look.labelColor, .bold = true, .maxWidth = WIDE_BUTTON_WIDTH - 0.5f});
    return parts;
}

SwitchRow AddSwitchRow(Scene& scene, GameObject& canvas, const std::string& property, float y,
                       std::function<void()> changed) {
    // The toggle sits on an object of its own beside the row, and the row's button is what flips
    // it.
    GameObject& toggleObject = Child(scene, &canvas, property + "Toggle", {});
    Toggle& toggle = toggleObject.AddComponent<Toggle>();
    toggle.onValueChanged = [changed = std::move(changed)](bool) { changed(); };
    // The click handler holds a reference to the toggle, so the toggle must live as long as the
    // button does.
    ButtonParts row = AddButton(scene, canvas, property + "Row", {0, y, 0}, {.face = UI_PANEL},
                                [&toggle] { toggle.SetIsOn(!toggle.IsOn()); });
    const float inset = 0.3f;
    // The caption ends short of the switch.
    AddCaption(Child(scene, row.face, "Label", {-WIDE_BUTTON_WIDTH * 0.5f + inset, 0, 0}), property.c_str(),
               {.size = TYPE_BODY, .color = UI_TEXT, .bold = true, .align = TextAlign::Left,
                .maxWidth = WIDE_BUTTON_WIDTH - 2 * inset - 1.1f});
    // The middle of the switch is at 1.95 - 0.3 - 0.45 = 1.2, so it spans 0.75 to 1.65. The
    // caption starts at -1.65 and may be 2.2 wide, ending at 0.55.
    AddSwitch(scene, *row.face, toggle, {WIDE_BUTTON_WIDTH * 0.5f - inset - 0.45f, 0, 0});
    return {&toggle, row.button};
}

namespace {

// The panel of a row that does not press as a whole: a ledge and a face; what the row shows goes on the face.
GameObject& RowFace(Scene& scene, GameObject& row, float height) {
    PanelLook panel{.width = WIDE_BUTTON_WIDTH, .height = height, .corner = WIDE_BUTTON_CORNER,
                    .color = UI_SHADOW, .order = UI_SHADOW_ORDER};
    AddPanel(Child(scene, &row, "Ledge", {}), panel);
    GameObject& face = Child(scene, &row, "Face", {0, LEDGE, 0});
    panel.color = UI_PANEL;
    panel.order = UI_FACE_ORDER;
    AddPanel(face, panel);
    return face;
}

}  // namespace

StepRow AddStepRow(Scene& scene, GameObject& canvas, const std::string& property, float y, int steps,
                   std::function<int()> value, std::function<void(int delta)> change) {
    // Looks like the other rows, but only its two buttons press.
    GameObject& row = Child(scene, &canvas, property + "Row", {0, y, 0});
    GameObject& face = RowFace(scene, row, WIDE_BUTTON_HEIGHT);
    const float inset = 0.3f;
    // The caption ends short of the minus button (at the row's middle).
    AddCaption(Child(scene, &face, "Label", {-WIDE_BUTTON_WIDTH * 0.5f + inset, 0, 0}), property.c_str(),
               {.size = TYPE_BODY, .color = UI_TEXT, .bold = true, .align = TextAlign::Left,
                .maxWidth = WIDE_BUTTON_WIDTH * 0.5f - inset - 0.35f});

    // Minus and plus: small round buttons, their signs drawn as bars.
    constexpr float SMALL = 0.6f;
    // Comes to 1.95 - 0.3 - 0.3 = 1.35, which puts the minus at 0. SMALL repeats the button size
    // in AddSigns and has to stay equal to it.
    const float plusX = WIDE_BUTTON_WIDTH * 0.5f - inset - SMALL * 0.5f;
    const float minusX = plusX - 1.35f;
    const StepRow signs = AddSigns(scene, face, property, minusX, plusX, 0, change);

    // The meter between them, its bars rising like a volume's.
    GameObject& meterObject = Child(scene, &face, "Meter", {(minusX + plusX) * 0.5f, 0, 0});
    StepMeterLook& meter = meterObject.AddComponent<StepMeterLook>();
    meter.value = std::move(value);
    constexpr float BAR = 0.09f, GAP = 0.05f;
    // The buttons' edges leave 1.35 - 0.6 = 0.75 between them. Five bars take 0.65 and fit; six
    // would need 0.79.
    const float across = steps * BAR + (steps - 1) * GAP;
    for (int i = 0; i < steps; ++i) {
        // Heights run from 0.14 for the first bar to 0.36 for the last. The lower limit of 1 keeps
        // a single-bar meter from dividing zero by zero.
        const float h = 0.14f + 0.22f * static_cast<float>(i) / std::max(1, steps - 1);
        // Bars are placed by their middles. Adding half the height to -0.18 stands them all on one
        // base line, and the tallest then reaches +0.18.
        GameObject& bar = Child(scene, &meterObject, "Step" + std::to_string(i + 1),
                                {-across * 0.5f + BAR * 0.5f + i * (BAR + GAP), h * 0.5f - 0.18f, 0});
        meter.bars.push_back(&AddPanel(bar, {.width = BAR, .height = h, .corner = 0.03f, .order = UI_CONTENT_ORDER}));
    }
    return signs;
}

namespace {

// Offsets on the face of a two-line row, which reaches 0.675 above and below its middle. Both
// kinds of tall row use them, so their lines match.
constexpr float TALL_INSET = 0.3f, TALL_TOP_Y = 0.33f, TALL_LOW_Y = -0.27f;

}  // namespace

StepRow AddPercentRow(Scene& scene, GameObject& canvas, const std::string& property, float y,
                      std::function<int()> percent, std::function<void(int delta)> change) {
    GameObject& row = Child(scene, &canvas, property + "Row", {0, y, 0});
    GameObject& face = RowFace(scene, row, TALL_ROW_HEIGHT);
    AddCaption(Child(scene, &face, "Label", {-WIDE_BUTTON_WIDTH * 0.5f + TALL_INSET, TALL_TOP_Y, 0}),
               property.c_str(), {.size = TYPE_BODY, .color = UI_TEXT, .bold = true, .align = TextAlign::Left});
    // The last 0.3 is half the width of a sign button. The minus mirrors the plus at -1.35, which
    // leaves the value centred between them.
    const float plusX = WIDE_BUTTON_WIDTH * 0.5f - TALL_INSET - 0.3f;
    const StepRow signs = AddSigns(scene, face, property, -plusX, plusX, TALL_LOW_Y, change);
    Text& value = AddText(Child(scene, &face, "Value", {0, TALL_LOW_Y, 0}),
                          {.size = TYPE_BODY, .color = UI_SWITCH_ON, .bold = true});
    PercentLook& shown = value.Object().AddComponent<PercentLook>();
    shown.text = &value;
    shown.percent = std::move(percent);
    return signs;
}

SwitchRow AddTallSwitchRow(Scene& scene, GameObject& canvas, const std::string& property, const char* noteProperty,
                           float y, std::function<void()> changed) {
    GameObject& toggleObject = Child(scene, &canvas, property + "Toggle", {});
    Toggle& toggle = toggleObject.AddComponent<Toggle>();
    toggle.onValueChanged = [changed = std::move(changed)](bool) { changed(); };
    // Only height and colour differ from a standard button; width and corners keep ButtonLook's
    // defaults, so tall and ordinary rows line up.
    ButtonParts row = AddButton(scene, canvas, property + "Row", {0, y, 0},
                                {.height = TALL_ROW_HEIGHT, .face = UI_PANEL},
                                [&toggle] { toggle.SetIsOn(!toggle.IsOn()); });
    const float left = -WIDE_BUTTON_WIDTH * 0.5f + TALL_INSET;
    AddCaption(Child(scene, row.face, "Label", {left, TALL_TOP_Y, 0}), property.c_str(),
               {.size = TYPE_BODY, .color = UI_TEXT, .bold = true, .align = TextAlign::Left});
    AddCaption(Child(scene, row.face, "Note", {left, TALL_LOW_Y, 0}), noteProperty,
               {.size = TYPE_SMALL, .color = UI_TEXT_MUTED, .align = TextAlign::Left});
    AddSwitch(scene, *row.face, toggle, {WIDE_BUTTON_WIDTH * 0.5f - TALL_INSET - 0.45f, TALL_LOW_Y, 0});
    return {&toggle, row.button};
}

// Adds to the present orders, so the layering inside the screen is kept, but a second call lifts
// everything again. Objects added later are not lifted, so call it once the screen is built.
// Buttons are raised along with the pictures, which keeps presses in step with what is drawn on
// top.
void RaiseOrder(GameObject& root, int by) {
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
        Component& c = root.ComponentAt(i);
        if (auto* r = dynamic_cast<Renderer*>(&c)) r->sortingOrder += by;
        else if (auto* t = dynamic_cast<Text*>(&c)) t->sortingOrder += by;
        else if (auto* im = dynamic_cast<UIImage*>(&c)) im->sortingOrder += by;
        else if (auto* b = dynamic_cast<Button*>(&c)) b->sortingOrder += by;
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) RaiseOrder(root.Child(i), by);
}

GameObject& AddCanvas(Scene& scene, GameObject& view, std::string name) {
    // Stands at the view's own origin as its child, so it moves with the view.
    GameObject& canvas = Child(scene, &view, std::move(name), {});
    canvas.AddComponent<UIRect>();
    canvas.AddComponent<UICanvasResizer>();
    return canvas;
}

}  // namespace cr::scene
