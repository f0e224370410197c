/*
 * Finds the pairs of a level's colours that a dichromat could mix up and puts them into words.
 * PaletteJudge::Findings goes through the pairs, ClosestInPlay measures each new one for the three
 * dichromacies, and the results stay in pairs_ for later colour sets. Messages, PaletteMessages
 * and PaletteWarnings only wrap those findings in text, each building on the one before.
 */
#include "app/palette_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scene/ring_art.h"

namespace cr::app {
namespace {

// The darkest the ring shows an arc's tint: the segment picture's grey under the full health shade.
constexpr float DARKEST_ARC = scene::RING_SEGMENT_GREY * (1 - scene::RING_LIFE_SHADE_ALPHA);
// Depths tried between DARKEST_ARC and full strength; the difference changes smoothly with depth, so
// this finds the smallest to well within the one decimal the warning shows.
constexpr int DEPTH_STEPS = 70;

struct NamedColor {
    const char* name;
    Color color;
};
// ColorName takes the first entry that matches, so order decides when two share the same bytes.
constexpr NamedColor NAMES[] = {
    {"red", {1, 0, 0, 1}},       {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
    {"blue", {0, 0, 1, 1}},      {"green", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},   {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},      {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},
    // The game's own shades of the five, by the names of the palette entries they stand for.
    {"red", scene::RING_PALETTE[0]}, {"yellow", scene::RING_PALETTE[1]}, {"blue", scene::RING_PALETTE[2]},
    {"green", scene::RING_PALETTE[3]}, {"magenta", scene::RING_PALETTE[4]},
};

// Clamping keeps the result in 0..255, which the two hex digits per channel in ColorName count on;
// 0.5 gives 127.5 and rounds to 128.
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool SameRgb(Color a, Color b) { return Byte(a.r) == Byte(b.r) && Byte(a.g) == Byte(b.g) && Byte(a.b) == Byte(b.b); }

Color Darkened(Color c, float depth) { return {c.r * depth, c.g * depth, c.b * depth, c.a}; }

}  // namespace

// Starts from both colours at full strength, then lets each be the ball in turn while the other is
// darkened step by step, and keeps the smallest distance met.
double ClosestInPlay(Color a, Color b, ColorVision vision) {
    double closest = DeltaE2000(ToLab(SimulateColorVision(a, vision)), ToLab(SimulateColorVision(b, vision)));
    for (const auto& [ball, arc] : {std::pair{a, b}, std::pair{b, a}}) {
        const Lab seenBall = ToLab(SimulateColorVision(ball, vision));
        for (int i = 0; i <= DEPTH_STEPS; ++i) {
            const float depth = DARKEST_ARC + (1 - DARKEST_ARC) * static_cast<float>(i) / DEPTH_STEPS;
            const Lab seenArc = ToLab(SimulateColorVision(Darkened(arc, depth), vision));
            closest = std::min(closest, DeltaE2000(seenBall, seenArc));
        }
    }
    return closest;
}

// The judge lives for this one call, so nothing is remembered between calls; for many levels keep
// one PaletteJudge.
std::vector<std::string> PaletteMessages(const std::vector<Color>& colorSet) {
    return PaletteJudge().Messages(colorSet);
}

std::string PaletteFinding::Message() const { return "COLOR_SET: " + pair + " are hard to tell apart with " + seenWith; }

std::vector<std::string> PaletteJudge::Messages(const std::vector<Color>& colorSet) {
    std::vector<std::string> out;
    for (const PaletteFinding& f : Findings(colorSet)) out.push_back(f.Message());
    return out;
}

std::vector<PaletteFinding> PaletteJudge::Findings(const std::vector<Color>& colorSet) {
    std::vector<PaletteFinding> out;
    for (std::size_t i = 0; i < colorSet.size(); ++i)
        for (std::size_t j = i + 1; j < colorSet.size(); ++j) {
            const Color a = colorSet[i], b = colorSet[j];
            if (SameRgb(a, b)) continue;
            // The order counts: red with green and green with red are two keys, because the stored
            // text names the colours in the set's order. Alpha is left out, as it doesn't enter
            // the distance.
            const Key key{{a.r, a.g, a.b}, {b.r, b.g, b.b}};
            // A pair without findings keeps its empty vector, so it isn't measured again either.
            auto [it, fresh] = pairs_.try_emplace(key);
            if (fresh)
                for (ColorVision v : ALL_DICHROMACIES) {
                    const double d = ClosestInPlay(a, b, v);
                    // Compares the unrounded distance: 9.96 is reported although it prints as
                    // 10.0, and exactly 10 isn't.
                    if (d >= HARD_TO_TELL_APART) continue;
                    char distance[32];
                    std::snprintf(distance, sizeof distance, "%.1f", d);
                    it->second.push_back({.pair = ColorName(a) + " and " + ColorName(b),
                                          .seenWith = std::string(ColorVisionName(v)) + " (ΔE " + distance + ")"});
                }
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
    return out;
}

std::vector<std::string> PaletteWarnings(int levelNumber, const std::vector<Color>& colorSet) {
    std::vector<std::string> lines = PaletteMessages(colorSet);
    for (std::string& line : lines) line = "warning: level " + std::to_string(levelNumber) + ": " + line;
    return lines;
}

std::string ColorName(Color c) {
    for (const NamedColor& n : NAMES)
        if (SameRgb(n.color, c)) return n.name;
    // Room for the hash sign, six digits and the closing zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b));
    return hex;
}

}  // namespace cr::app
