// The best score kept per level: only a higher score replaces it, a damaged value counts as none, and
// each level number keeps its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/best_scores.h"
#include "platform/store/prefs_store.h"

namespace cr {
namespace {

struct Store {
    explicit Store(PrefMap saved) {
        auto s = std::make_unique<MemoryPrefsStorage>(std::move(saved));
        storage = s.get();
        prefs = std::make_unique<PrefsStore>(std::move(s));
    }
    MemoryPrefsStorage* storage;
    std::unique_ptr<PrefsStore> prefs;
};

TEST(BestScores, AScoreReplacesTheBestOnlyWhenItBeatsIt) {
    struct Case {
        const char* name;
        std::optional<PrefValue> kept;  // under BEST_3 before
        int score;
        bool beaten;
        int bestAfter;
    };
    const Case cases[] = {
        {"no best yet", std::nullopt, 120, true, 120},
        {"higher", 100, 120, true, 120},
        {"lower", 300, 120, false, 300},
        {"equal is not beaten", 120, 120, false, 120},
        {"a score of 0 is no best", std::nullopt, 0, false, 0},
        {"a damaged text", PrefValue{std::string("900")}, 50, true, 50},
        {"a damaged fraction", PrefValue{900.5f}, 50, true, 50},
        {"a damaged negative", -900, 50, true, 50},
        {"a damaged zero", 0, 50, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefMap saved{{"BEST_2", 5000}};
        if (c.kept) saved["BEST_3"] = *c.kept;
        Store store(saved);
        BestScores bests(store.prefs.get());
        EXPECT_EQ(bests.Offer(3, c.score), c.beaten);
        EXPECT_EQ(bests.Best(3), c.bestAfter);
        // A new best is on disk at once; anything else is not written.
        EXPECT_EQ(store.storage->saveCount, c.beaten ? 1 : 0);
        if (c.beaten) EXPECT_EQ(store.storage->saved.at("BEST_3"), PrefValue{c.score});
        else EXPECT_EQ(store.storage->saved.count("BEST_3") == 1, c.kept.has_value());
        EXPECT_EQ(bests.Best(2), 5000) << "another level's best is its own";
    }
}

TEST(BestScores, WithoutAStoreThereIsNoBestAndNothingIsKept) {
    BestScores bests(nullptr);
    EXPECT_EQ(bests.Best(1), 0);
    EXPECT_FALSE(bests.Offer(1, 500));
    EXPECT_EQ(bests.Best(1), 0);
}

}  // namespace
}  // namespace cr
