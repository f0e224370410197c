#pragma once
// Interface elements. They live in the world like everything else (a view is a group of objects the
// camera slides to), sized in world units around their object's position.

#include <functional>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/math.h"

namespace cr {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    std::string text;
    Color color;
    float fontSize = 0.4f;  // height of a line, world units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    int sortingOrder = 100;
    // World units the text may take across, before its object's scale; a longer text is drawn at a
    // smaller size so it fits, never cut. 0: no limit.
    float maxWidth = 0;
};

// A rectangle of the interface with a size (world units); layout code reads and sets it.
class UIRect : public Component {
public:
    float width = 1, height = 1;
    // Lets dependants recompute after a size change (nothing in the engine depends on it yet).
    void ForceUpdate() {}
};

enum class FillMethod { Horizontal, Radial };

// A picture or a plain rounded panel. With a fill amount below 1 only that part is drawn (from the left,
// or clockwise from the top for radial fills).
class UIImage : public Component {
public:
    std::shared_ptr<const Sprite> sprite;  // none: a plain panel of `color`
    Color color;
    float width = 1, height = 1;  // world units
    float cornerRadius = 0;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int sortingOrder = 90;
};

// A pressable area: a press and release inside it clicks it.
class Button : public Component {
public:
    float width = 1, height = 1;  // world units around the object
    float cornerRadius = 0;       // of the face it shows: the keyboard's focus ring follows it
    bool interactable = true;
    int sortingOrder = 90;        // the highest button under the pointer takes the press
    std::function<void()> onClick;

    bool Contains(Vec3 world) const;
    void Click() {
        ++clicks_;
        if (onClick) onClick();
    }
    int Clicks() const { return clicks_; }
    // True on the frames the pointer holds this button down (for a pressed look).
    bool pressed = false;

private:
    int clicks_ = 0;
};

// An on/off switch. Setting it from code fires the change handler too, as a click does.
class Toggle : public Component {
public:
    std::function<void(bool)> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) {
        if (on == isOn_) return;
        isOn_ = on;
        if (onValueChanged) onValueChanged(on);
    }
    // Without firing the handler (scene set-up only).
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

private:
    bool isOn_ = false;
};

}  // namespace cr
