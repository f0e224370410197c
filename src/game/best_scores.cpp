#include "game/best_scores.h"

#include "platform/store/prefs_store.h"

namespace cr {

std::string BestScores::Key(int levelNum) { return std::string(KEY_PREFIX) + std::to_string(levelNum); }

int BestScores::Best(int levelNum) const {
    if (!prefs_) return 0;
    // Any kind but an integer reads as the fallback, so a damaged value is no best rather than a wrong one.
    const int kept = prefs_->GetInt(Key(levelNum), 0);
    return kept > 0 ? kept : 0;
}

bool BestScores::Offer(int levelNum, int score) {
    if (!prefs_ || score <= 0 || score <= Best(levelNum)) return false;
    prefs_->SetInt(Key(levelNum), score);
    prefs_->Save();
    return true;
}

}  // namespace cr
