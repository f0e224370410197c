/*
 * Show fixes a mark's pictures and colours, and Refresh puts those colours on both renderers along
 * with the setting, the fade and the upright turn as they stand now.
 */
#include "fx/color_symbol_mark.h"

#include "platform/game_object.h"
#include "platform/renderers.h"

namespace cr {

void ColorSymbolMark::Show(ColorType type, Color levelColor) {
    type_ = type;
    colors_ = SymbolColorsFor(levelColor);
    const Pictures& p = pictures[static_cast<std::size_t>(SymbolShapeFor(type))];
    if (fillRenderer) fillRenderer->sprite = p.fill;
    if (rimRenderer) rimRenderer->sprite = p.rim;
    Refresh();
}

bool ColorSymbolMark::IsShown() const { return SymbolShapeFor(type_) != SymbolShape::None && SymbolsShown(); }

void ColorSymbolMark::LateUpdate() {
    Refresh();
    if (refreshedByOwner) EndLateUpdates();
}

void ColorSymbolMark::Refresh() {
    const bool shown = IsShown();
    const float alpha = fadeWith ? fadeWith->color.a : 1.0f;
    if (fillRenderer) {
        fillRenderer->SetEnabled(shown);
        // The fade multiplies the stored alpha, not the renderer's last one, so refreshes do not
        // compound: 0.8 under a body at 0.5 gives 0.4 every time.
        fillRenderer->color = colors_.fill.WithAlpha(colors_.fill.a * alpha);
    }
    if (rimRenderer) {
        rimRenderer->SetEnabled(shown);
        rimRenderer->color = colors_.rim.WithAlpha(colors_.rim.a * alpha);
    }
    if (keepUpright) Object().SetRotation(0);
}

}  // namespace cr
