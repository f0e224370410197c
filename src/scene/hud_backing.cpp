#include "scene/hud_backing.h"

#include <algorithm>

#include "platform/text_metrics.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cr::scene {

void HudBacking::Follow() {
    if (!text || !plate) return;
    if (text->text.empty() || !text->Enabled()) {
        plate->color.a = 0;
        return;
    }
    const float size = FittedFontSize(text->text, text->fontSize, text->bold, text->maxWidth);
    const Vec2 box = TextSize(text->text, size, text->bold);
    plate->width = std::max(minWidth, box.x + 2 * padding.x);
    plate->height = box.y + 2 * padding.y;
    // Centred on the text's box, whatever its alignment; moved only when that changes, as a move
    // renews the transform of everything under it.
    const float x = text->align == TextAlign::Left ? box.x * 0.5f : text->align == TextAlign::Right ? -box.x * 0.5f : 0;
    if (Object().LocalPosition().x != x) Object().SetLocalPosition({x, 0, 0});
    plate->color.a = opacity * std::clamp(text->color.a, 0.0f, 1.0f);
}

}  // namespace cr::scene
