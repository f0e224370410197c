#pragma once
// A model of a person's hand and eye for the built-in player: how long a decision takes, how far off a turn
// of the ring lands, how long a turn lasts, when attention lapses, and how many balls are watched at once.
// The values of each profile live in assets/players.json with their sources. The model draws from its own
// generator, seeded from the run's seed, so a run is repeatable and the game's own random draws are left
// exactly as they are.
//
// Header-only: every front end that builds the built-in player (desktop, headless, browser) gets it with
// no build change of its own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace cr {

struct PlayerProfile {
    std::string name;
    // Reaction to a new ball (seconds): simple reaction plus a Hick–Hyman term per bit of choice,
    // mean = simpleReaction + hickSlope * log2(colours + 1), drawn log-normal with this spread.
    double simpleReaction = 0.22;
    double hickSlope = 0.10;
    double reactionSpread = 0.05;
    // Attention lapses: the chance per decision, and the extra delay (uniform between the two).
    double lapseRate = 0.03;
    double lapseMin = 0.4;
    double lapseMax = 1.0;
    // Aiming: a turn of D degrees lands at D * gain + N(0, aimBase + aimPerDegree * D).
    double aimBase = 3.0;
    double aimPerDegree = 0.07;
    double gain = 1.05;
    // Duration of one turn (Fitts, Shannon form): fittsA + fittsB * log2(D / W + 1), W the target's width.
    double fittsA = 0.10;
    double fittsB = 0.12;
    // After a turn, the time before the eye's correction starts, and the error (as a share of the target's
    // half width) the player lets stand.
    double correctionDelay = 0.13;
    double tolerance = 0.5;
    // Balls watched at once: a ball's reaction clock runs only while it is among this many most urgent ones.
    int lookAhead = 2;
};

// Reads every profile of a players file (JSON with comments); false with a sentence in `error` otherwise.
bool ReadPlayerProfiles(const std::string& text, std::vector<PlayerProfile>& out, std::string& error);

// The model's own generator: SplitMix64, the same numbers on every platform (the standard library's
// distributions are not), never the game's random source.
class PlayerRandom {
public:
    explicit PlayerRandom(std::uint64_t seed) : state_(seed ^ 0x9c6a3b1e5f27d48bull) {}
    double Uniform();                   // [0, 1)
    double Normal(double mean, double sd);
    double LogNormal(double mean, double sd);  // by its own mean and standard deviation

private:
    std::uint64_t Next();
    std::uint64_t state_;
};

struct Reaction {
    double seconds = 0;
    bool lapse = false;
};

struct TurnPlan {
    double degrees = 0;  // where the turn lands, signed like the turn asked for
    double seconds = 0;  // how long it lasts
};

class PlayerModel {
public:
    PlayerModel(PlayerProfile profile, std::uint64_t seed) : profile_(std::move(profile)), random_(seed) {}

    // Time from a ball coming into view (or into the look-ahead) to the start of the turn towards it.
    Reaction DrawReaction(int coloursInPlay);
    // A turn of `degrees` towards a target `targetWidth` degrees wide.
    TurnPlan DrawTurn(double degrees, double targetWidth);
    double MeanReaction(int coloursInPlay) const;
    const PlayerProfile& Profile() const { return profile_; }

private:
    PlayerProfile profile_;
    PlayerRandom random_;
};

// ---- details


inline std::uint64_t PlayerRandom::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline double PlayerRandom::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

inline double PlayerRandom::Normal(double mean, double sd) {
    // Box–Muller; one value per call keeps the sequence simple to reason about.
    const double u = 1.0 - Uniform();  // (0, 1]: the log stays finite
    const double v = Uniform();
    return mean + sd * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

inline double PlayerRandom::LogNormal(double mean, double sd) {
    if (sd <= 0) return mean;
    const double s2 = std::log(1.0 + (sd * sd) / (mean * mean));
    return std::exp(Normal(std::log(mean) - s2 / 2, std::sqrt(s2)));
}

inline double PlayerModel::MeanReaction(int coloursInPlay) const {
    return profile_.simpleReaction + profile_.hickSlope * std::log2(std::max(coloursInPlay, 0) + 1.0);
}

inline Reaction PlayerModel::DrawReaction(int coloursInPlay) {
    Reaction r;
    r.seconds = random_.LogNormal(MeanReaction(coloursInPlay), profile_.reactionSpread);
    if (random_.Uniform() < profile_.lapseRate) {
        r.lapse = true;
        r.seconds += profile_.lapseMin + (profile_.lapseMax - profile_.lapseMin) * random_.Uniform();
    }
    return r;
}

inline TurnPlan PlayerModel::DrawTurn(double degrees, double targetWidth) {
    const double d = std::fabs(degrees);
    TurnPlan t;
    // Signal-dependent noise: the spread grows with the size of the turn.
    const double landed = d * profile_.gain + random_.Normal(0, profile_.aimBase + profile_.aimPerDegree * d);
    t.degrees = degrees < 0 ? -landed : landed;
    t.seconds = profile_.fittsA + profile_.fittsB * std::log2(d / std::max(targetWidth, 1.0) + 1.0);
    return t;
}

namespace player_model_detail {

template <typename T>
bool Take(const nlohmann::json& o, const char* key, T& into, std::string& error, const std::string& who) {
    if (!o.contains(key)) return true;  // the default stands
    if (!o[key].is_number()) {
        error = who + ": \"" + key + "\" must be a number";
        return false;
    }
    into = o[key].get<T>();
    return true;
}

}  // namespace player_model_detail

inline bool ReadPlayerProfiles(const std::string& text, std::vector<PlayerProfile>& out, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, /*ignore_comments=*/true);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("profiles") || !doc["profiles"].is_object()) {
        error = "the players file needs an object \"profiles\"";
        return false;
    }
    out.clear();
    for (const auto& [name, o] : doc["profiles"].items()) {
        if (!o.is_object()) {
            error = "profile " + name + " must be an object";
            return false;
        }
        PlayerProfile p;
        p.name = name;
        const std::string who = "profile " + name;
        using player_model_detail::Take;
        const bool ok = Take(o, "simple_reaction", p.simpleReaction, error, who) &&
                        Take(o, "hick_slope", p.hickSlope, error, who) &&
                        Take(o, "reaction_spread", p.reactionSpread, error, who) &&
                        Take(o, "lapse_rate", p.lapseRate, error, who) &&
                        Take(o, "lapse_min", p.lapseMin, error, who) &&
                        Take(o, "lapse_max", p.lapseMax, error, who) &&
                        Take(o, "aim_base", p.aimBase, error, who) &&
                        Take(o, "aim_per_degree", p.aimPerDegree, error, who) &&
                        Take(o, "gain", p.gain, error, who) && Take(o, "fitts_a", p.fittsA, error, who) &&
                        Take(o, "fitts_b", p.fittsB, error, who) &&
                        Take(o, "correction_delay", p.correctionDelay, error, who) &&
                        Take(o, "tolerance", p.tolerance, error, who) &&
                        Take(o, "look_ahead", p.lookAhead, error, who);
        if (!ok) return false;
        if (p.simpleReaction <= 0 || p.lookAhead < 1 || p.lapseRate < 0 || p.lapseRate > 1 ||
            p.lapseMax < p.lapseMin) {
            error = who + ": reaction must be positive, look_ahead at least 1, lapse_rate in 0..1, "
                          "lapse_min at most lapse_max";
            return false;
        }
        out.push_back(std::move(p));
    }
    return true;
}

}  // namespace cr
