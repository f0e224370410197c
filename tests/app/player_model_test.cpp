// The modelled player's draws hold to the values it is given: reaction times (Hick–Hyman mean, spread,
// lapses), aiming error that grows with the turn, one repeatable generator per seed; the shipped profiles
// read and rank as their names say; and the built-in player never draws from the game's random source.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/options.h"
#include "app/player_model.h"
#include "app/session.h"
#include "platform/headless/headless_backend.h"
#include "platform/resources.h"

namespace cr {
namespace {

// Mean and sample standard deviation of a run of draws, to hold against a profile's values.
struct Moments {
    double mean = 0, sd = 0;
};

// Takes two passes, since the spread needs the finished mean, and divides by n - 1: {1, 3} gives
// mean 2 and sd sqrt(2 / 1), about 1.41. An empty vector gives no usable mean and a single value
// no usable sd, because both end in 0 / 0.
Moments Of(const std::vector<double>& v) {
    Moments m;
    for (double x : v) m.mean += x;
    m.mean /= static_cast<double>(v.size());
    for (double x : v) m.sd += (x - m.mean) * (x - m.mean);
    m.sd = std::sqrt(m.sd / static_cast<double>(v.size() - 1));
    return m;
}

// Reads the profile from the source assets, so the tests below measure the values that ship. A
// failed read or an unknown name fails the test but does not stop it: the caller goes on with a
// default profile, and its later failures may only follow from that first one.
PlayerProfile Shipped(const std::string& name) {
    std::vector<PlayerProfile> all;
    std::string error;
    const auto text = ReadFile(std::filesystem::path(CHROMARING_SOURCE_ASSETS) / "players.json");
    EXPECT_TRUE(text && ReadPlayerProfiles(*text, all, error)) << error;
    for (const PlayerProfile& p : all)
        if (p.name == name) return p;
    ADD_FAILURE() << "no profile " << name;
    return {};
}

// Large enough for tight tolerances: the standard error of a mean over 40000 draws is the spread
// divided by 200.
constexpr int DRAWS = 40000;

TEST(PlayerModel, ReactionTimesFollowHickHymanWithTheGivenSpreadAndLapseRate) {
    for (const char* name : {"beginner", "casual", "expert"}) {
        const PlayerProfile p = Shipped(name);
        for (int colours = 1; colours <= 4; ++colours) {
            SCOPED_TRACE(std::string(name) + ", colours " + std::to_string(colours));
            // A fixed seed for each colour count, 1001 to 1004, makes the draws repeat from run to
            // run, so a tolerance that holds once keeps holding until the model or the profile
            // changes.
            PlayerModel model(p, 1000u + static_cast<unsigned>(colours));
            std::vector<double> attentive, extra;
            // The 1 added to the colour count keeps a single colour from costing nothing: 1 colour
            // gives log2(2), one slope, and 3 colours give log2(4), two slopes.
            const double expected = p.simpleReaction + p.hickSlope * std::log2(colours + 1.0);
            for (int i = 0; i < DRAWS; ++i) {
                const Reaction r = model.DrawReaction(colours);
                ASSERT_GT(r.seconds, 0);
                (r.lapse ? extra : attentive).push_back(r.seconds);
            }
            // Lapses are kept out of this sample, as their added delay would raise both the mean
            // and the spread.
            const Moments m = Of(attentive);
            EXPECT_NEAR(m.mean, expected, 0.01 * expected);
            EXPECT_NEAR(m.sd, p.reactionSpread, 0.05 * p.reactionSpread);
            // The lapse share within four binomial standard errors; a lapse adds its delay on top.
            const double rate = static_cast<double>(extra.size()) / DRAWS;
            // With a lapse rate of 0.02 the tolerance is 4 * sqrt(0.02 * 0.98 / 40000), about
            // 0.0028. A rate of 0 leaves no tolerance, so a single lapse would fail.
            EXPECT_NEAR(rate, p.lapseRate, 4 * std::sqrt(p.lapseRate * (1 - p.lapseRate) / DRAWS));
            if (!extra.empty()) {
                // The delay on top is expected to average the midpoint of its range. This sample
                // holds only the lapses, far fewer values than DRAWS when the rate is low.
                EXPECT_NEAR(Of(extra).mean, expected + (p.lapseMin + p.lapseMax) / 2, 0.08);
            }
        }
    }
}

TEST(PlayerModel, AimingErrorGrowsWithTheSizeOfTheTurn) {
    const PlayerProfile p = Shipped("casual");
    PlayerModel model(p, 7);
    // Starts at 0 so that the first turn passes with any positive spread. The sizes in the loop
    // must stay in rising order, as each spread is compared with the one before.
    double lastSd = 0;
    for (double degrees : {5.0, 30.0, 90.0, 180.0}) {
        SCOPED_TRACE(degrees);
        std::vector<double> landed;
        for (int i = 0; i < DRAWS; ++i) {
            // Both directions: the error is the same for a turn either way.
            const double sign = i % 2 ? -1.0 : 1.0;
            // Multiplying by the sign again folds left turns onto right ones: a turn of -30 that
            // lands at -31 counts as 31. Without it the two directions would cancel out and the
            // mean would lie near 0.
            landed.push_back(sign * model.DrawTurn(sign * degrees, 60).degrees);
        }
        const Moments m = Of(landed);
        // The fixed 0.05 keeps small turns from getting too narrow a tolerance: 0.1 degrees for a
        // turn of 5, 1.85 for one of 180.
        EXPECT_NEAR(m.mean, p.gain * degrees, 0.05 + 0.01 * degrees) << "overshoot by the gain";
        const double sd = p.aimBase + p.aimPerDegree * degrees;
        EXPECT_NEAR(m.sd, sd, 0.03 * sd);
        EXPECT_GT(m.sd, lastSd);
        lastSd = m.sd;
    }
}

TEST(PlayerModel, OneSeedGivesOneSequence) {
    const PlayerProfile p = Shipped("beginner");
    PlayerModel a(p, 42), b(p, 42), c(p, 43);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        // Each model draws once a round, which keeps the three sequences in step for the
        // comparison.
        const double x = a.DrawReaction(3).seconds, y = b.DrawReaction(3).seconds, z = c.DrawReaction(3).seconds;
        ASSERT_EQ(x, y) << "draw " << i;
        differ += x != z ? 1 : 0;
    }
    EXPECT_GT(differ, 90) << "another seed, another sequence";
}

TEST(PlayerModel, ShippedProfilesRankFromBeginnerToExpert) {
    const PlayerProfile beginner = Shipped("beginner"), casual = Shipped("casual"), expert = Shipped("expert");
    auto reaction = [](const PlayerProfile& p) { return PlayerModel(p, 1).MeanReaction(4); };
    // The spread is a straight line in the turn, so the ranking is checked at 90 degrees only;
    // profiles with different base and slope could rank otherwise at small turns.
    auto spread = [](const PlayerProfile& p) { return p.aimBase + p.aimPerDegree * 90; };
    EXPECT_GT(reaction(beginner), reaction(casual));
    EXPECT_GT(reaction(casual), reaction(expert));
    EXPECT_GT(spread(beginner), spread(casual));
    EXPECT_GT(spread(casual), spread(expert));
    EXPECT_GT(beginner.lapseRate, expert.lapseRate);
    // Equal values pass here, unlike the strict comparisons above.
    EXPECT_LE(beginner.lookAhead, expert.lookAhead);
}

TEST(PlayerModel, APlayersFileThatCannotBeUsedIsRefusedWithAReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[]", "the players file needs an object \"profiles\""},
        {R"({"profiles": {"casual": {"gain": "big"}}})", "profile casual: \"gain\" must be a number"},
        {R"({"profiles": {"casual": {"lapse_rate": 2}}})", "profile casual: reaction must be positive"},
        {R"({"profiles": {"casual": {"look_ahead": 0}}})", "profile casual: reaction must be positive"},
        {R"({"profiles": {"casual": 3}})", "profile casual must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<PlayerProfile> out;
        std::string error;
        EXPECT_FALSE(ReadPlayerProfiles(c.text, out, error));
        // Only the start of the message is compared, so it may go on after the expected text. The
        // two out-of-range cases share one message that begins with the reaction.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // Comments are allowed: the shipped file carries its sources in them.
    std::vector<PlayerProfile> out;
    std::string error;
    EXPECT_TRUE(ReadPlayerProfiles("// a note\n{\"profiles\": {\"x\": {}}}", out, error)) << error;
    // Stops the test before out[0] is read from an empty vector.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "x");
}

TEST(PlayerModel, AProfileIsChosenOnTheCommandLineAndMustBeInThePlayersFile) {
    EXPECT_EQ(app::ParseOptions({"--autoplay=casual"}).options.autoplayMode, "casual");
    // An unknown name is refused while parsing; a known one missing from the file is refused only
    // when the session starts, as the rest of this test shows.
    EXPECT_EQ(app::ParseOptions({"--autoplay=pro"}).error,
              "--autoplay takes no value or =human, =beginner, =casual, =expert");

    // The game's assets with a players file that lacks the expert.
    const auto root = std::filesystem::temp_directory_path() / ("chromaring-players-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(CHROMARING_SOURCE_ASSETS, root, std::filesystem::copy_options::recursive);
    std::ofstream(root / "players.json", std::ios::trunc) << R"({"profiles": {"casual": {}}})";
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Init({}, error)) << error;
    app::Session session(backend, {.options = app::ParseOptions({"--autoplay=expert"}).options,
                                   .assetsRoot = root,
                                   .dataDir = root / "data"});
    EXPECT_FALSE(session.Start(error));
    EXPECT_EQ(error, "no player profile \"expert\" in the players file");
    std::filesystem::remove_all(root);
}

// The session's hook sees each frame's input after the built-in player and before the frame: any draw
// between the end of one frame and that hook would be the player's.
TEST(PlayerModel, TheBuiltInPlayerNeverDrawsFromTheGamesRandomSource) {
    for (const char* mode : {"casual", "beginner", "human"}) {
        SCOPED_TRACE(mode);
        HeadlessBackend backend;
        std::string error;
        ASSERT_TRUE(backend.Init({}, error)) << error;
        app::ParseResult parsed = app::ParseOptions({std::string("--autoplay=") + mode, "--start-level", "20"});
        ASSERT_EQ(parsed.error, "");
        const auto dir = std::filesystem::temp_directory_path() / ("chromaring-model-" + std::to_string(::getpid()));
        std::vector<std::uint64_t> atHook;
        // The hook captures this variable by reference before the session exists, so it is filled
        // in after construction and before any frame runs.
        const Scene* scene = nullptr;
        app::Session session(backend, {.options = parsed.options,
                                       .dataDir = dir,
                                       .seed = 5,
                                       .clocksFollowFrames = true,
                                       .frameLimit = 3000,
                                       .onFrameInput = [&](std::uint64_t, const InputState&, float) {
                                           atHook.push_back(const_cast<Scene*>(scene)->GetRandom().Draws());
                                       }});
        scene = &session.GetScene();
        ASSERT_TRUE(session.Start(error)) << error;
        std::vector<std::uint64_t> afterFrame;
        InputState in;
        float dt = 0;
        while (backend.Frame(in, dt) && session.Step(in, dt))
            afterFrame.push_back(const_cast<Scene*>(scene)->GetRandom().Draws());
        // Shows that the comparison below is not merely between counts that stay at 0.
        ASSERT_GT(afterFrame.back(), 10u) << "the game drew";
        // The first hook has no earlier frame end to compare with, so i starts at 1. If a frame
        // ended at 12 draws and the next hook read 13, the extra draw would be the player's. The
        // second bound keeps i - 1 inside afterFrame, which gets no entry for a step that returns
        // false.
        for (std::size_t i = 1; i < atHook.size() && i <= afterFrame.size(); ++i)
            ASSERT_EQ(atHook[i], afterFrame[i - 1]) << "frame " << i;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace cr
