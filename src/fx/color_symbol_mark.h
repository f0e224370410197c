#pragma once
// One shape of the colour-blind aid on its object (a ball's body, or a place on the ring's band): two
// sprite renderers, the pale rim under the dark fill (see fx/color_symbols.h for the look).
//
// While the aid is off, or for a colour type without a shape, the renderers are switched off rather
// than the object, so the mark keeps running and takes up a change of the setting on the next frame.

#include <array>
#include <memory>

#include "fx/color_symbols.h"
#include "game/types.h"
#include "platform/component.h"
#include "platform/image.h"
#include "platform/math.h"

namespace cr {

class Renderer;
class SpriteRenderer;

class ColorSymbolMark : public Component {
public:
    struct Pictures {
        std::shared_ptr<const Sprite> fill, rim;
    };

    // ---- set by the template
    std::array<Pictures, SYMBOL_SHAPE_COUNT> pictures;  // indexed by SymbolShape; None's stay empty
    SpriteRenderer* fillRenderer = nullptr;
    SpriteRenderer* rimRenderer = nullptr;
    // The mark fades with this renderer (a ball's body dissolving); none: always opaque.
    const Renderer* fadeWith = nullptr;
    // Held at world rotation 0 while a parent turns (the ring's marks). FixedRotation is not used: it
    // keeps the turn its object had on its first frame, and a mark made while the ring spins (a level
    // jump that starts play) would keep that tilt.
    bool keepUpright = false;
    // Its owner refreshes it after its first frame (a ball: see BallFlight::LateUpdate), so it leaves
    // the scene's LateUpdate list then.
    bool refreshedByOwner = false;

    // Takes the colour type and the level colour it is shown in, and shows the mark at once, so a mark
    // made during a frame is right on that frame's picture.
    void Show(ColorType type, Color levelColor);
    ColorType CType() const { return type_; }
    // The aid is on and the type has a shape.
    bool IsShown() const;

    void LateUpdate() override;
    // Shows the colours and the setting as they are now (what every LateUpdate does).
    void Refresh();

private:

    ColorType type_ = ColorType::UNKNOWN;
    SymbolColors colors_;
};

}  // namespace cr
