#pragma once
// The palette part of `--check-levels`: a warning for every two colours of a level's colour set that a
// person with protanopia, deuteranopia or tritanopia would find hard to tell apart.
//
// Each colour is seen as the dichromat sees it (app/color_vision.h), and the two are compared as the
// game puts them side by side: a ball in one colour, at full strength, against an arc in the other at
// any depth the ring shows it, from its full tint down to the darkest the health shade makes it (and
// the other way round). An arc's lightness changes with its health, so a difference in lightness
// alone does not tell a ball which arc is its own; the smallest CIEDE2000 difference over those depths
// is what the player has to go by. (Pure red and green, for one, differ for a deuteranope only in
// lightness: red looks like a darkened green.)
//
// The threshold, 10: about 1 to 2 is just noticeable between two large patches side by side, but a
// ball is small, moving, and in view for a second or two against an arc across the ring; telling such
// marks apart at a glance takes several times the difference, so we ask for about five just
// noticeable differences.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/color_vision.h"
#include "platform/math.h"

namespace cr::app {

inline constexpr double HARD_TO_TELL_APART = 10.0;

// The smallest CIEDE2000 difference between `a` and `b` as the game shows them (above), seen with
// `vision`.
double ClosestInPlay(Color a, Color b, ColorVision vision);

// "COLOR_SET: red and green are hard to tell apart with deuteranopia (ΔE 2.2)": one per pair closer
// than the threshold and dichromacy, pairs in the colour set's order, dichromacies in the order above.
// Entries of the very same colour are left out: they look alike to everyone, which the level check
// reports on its own.
std::vector<std::string> PaletteMessages(const std::vector<Color>& colorSet);

// One pair of colours too close for one dichromacy: "red and green", "deuteranopia (ΔE 2.2)".
struct PaletteFinding {
    std::string pair;
    std::string seenWith;

    // "COLOR_SET: red and green are hard to tell apart with deuteranopia (ΔE 2.2)"
    std::string Message() const;
};

// PaletteMessages for many colour sets, each pair of colours judged once: the levels of a file draw on one
// small palette, so a file of thousands of levels costs no more than its distinct pairs.
class PaletteJudge {
public:
    std::vector<std::string> Messages(const std::vector<Color>& colorSet);
    std::vector<PaletteFinding> Findings(const std::vector<Color>& colorSet);

private:
    using Key = std::pair<std::array<float, 3>, std::array<float, 3>>;
    std::map<Key, std::vector<PaletteFinding>> pairs_;  // the findings of each pair judged so far
};

// The same as whole lines of the check: "warning: level 3: COLOR_SET: ...".
std::vector<std::string> PaletteWarnings(int levelNumber, const std::vector<Color>& colorSet);

// "red", "yellow", "blue", "green", "magenta" for the ring's default palette and for the game's own
// shades of it (scene/ring_art.h), a few more plain names, and "#RRGGBB" for any other colour.
std::string ColorName(Color c);

}  // namespace cr::app
