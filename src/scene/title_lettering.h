#pragma once
// The game's name and colours as the menus letter them: words of capitals set letter by letter, each
// in its own colour, and small rings of the four ball colours like the one the player turns.

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "scene/ring_art.h"
#include "scene/widgets.h"

namespace cr::scene {

// The game's four ball colours, as the title and the ring decorations show them.
using TitleColors = std::array<Color, 4>;
inline constexpr TitleColors DEFAULT_TITLE_COLORS{{RING_PALETTE[0], RING_PALETTE[1], RING_PALETTE[2], RING_PALETTE[3]}};

struct ColorRingLook {
    float diameter = 1;
    float band = 0.1f;  // width of the coloured band
    int order = UI_CONTENT_ORDER;
};
// A ring of the four colours in quarters with narrow gaps, named `name`, under `parent` at `at`.
void AddColorRing(Scene& scene, GameObject& parent, std::string name, Vec3 at, const TitleColors& colors,
                  const ColorRingLook& look);

struct TitleWordLook {
    float size = TYPE_TITLE;  // line height
    float tracking = 0;       // extra space between letters, line heights
    std::function<Color(std::size_t)> colorOf;  // of the letter at an index
    const TitleColors* ringForO = nullptr;      // set: an 'O' becomes a small ring of these colours
};
// One word of capitals centred at height `y`, letter by letter so each can take its own colour.
void AddTitleWord(Scene& scene, GameObject& parent, const std::string& word, float y, const TitleWordLook& look);

}  // namespace cr::scene
