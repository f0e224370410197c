#include "platform/web/resolution_governor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cr::web {

ResolutionGovernor::ResolutionGovernor(ResolutionSettings settings) : s_(settings), warmup_(settings.warmupFrames) {
    frames_.reserve(static_cast<std::size_t>(std::max(1, s_.window)));
}

void ResolutionGovernor::Restart() {
    frames_.clear();
    warmup_ = s_.warmupFrames;
}

void ResolutionGovernor::StartAt(double scale) {
    if (!(scale > 0) || scale >= 1) return;
    int level = static_cast<int>(std::lround(std::log(scale) / std::log(s_.step)));
    while (level > 1 && ScaleOf(level - 1) <= s_.minScale) --level;  // no levels below the floor
    level_ = std::max(0, level);
    scale_ = ScaleOf(level_);
}

bool ResolutionGovernor::AddFrame(double intervalMs) {
    if (warmup_ > 0) {
        --warmup_;
        return false;
    }
    if (!(intervalMs > 0) || intervalMs > s_.stallMs) return false;
    frames_.push_back(intervalMs);
    if (static_cast<int>(frames_.size()) < std::max(1, s_.window)) return false;
    const double was = scale_;
    Judge();
    frames_.clear();
    if (scale_ != was) {
        ++steps_;
        // The first frames at a new size pay for the new buffer; they say nothing of the size.
        warmup_ = s_.settleFrames;
        return true;
    }
    return false;
}

double ResolutionGovernor::ScaleOf(int level) const {
    return std::max(s_.minScale, std::pow(s_.step, level));
}

void ResolutionGovernor::Judge() {
    const double late = s_.lateFactor * s_.targetMs;
    const auto lateFrames = std::count_if(frames_.begin(), frames_.end(), [&](double f) { return f > late; });
    const double share = static_cast<double>(lateFrames) / static_cast<double>(frames_.size());
    const double mean = std::accumulate(frames_.begin(), frames_.end(), 0.0) / static_cast<double>(frames_.size());
    const bool slow = share > s_.slowShare;
    const double judged = scale_;
    holding_ = share <= s_.onTimeShare;
    onTimeWindows_ = holding_ ? onTimeWindows_ + 1 : 0;
    if (settled_) {
        remembered_ = 1;
        return;
    }

    const int triedFrom = triedUpFrom_;
    triedUpFrom_ = -1;
    if (triedFrom >= 0 && slow) {
        // That size is too many pixels: back down, and stay below it from now on.
        ceilingLevel_ = triedFrom;
        level_ = triedFrom;
    } else if (slow && ScaleOf(level_) > s_.minScale) {
        if (level_ == ceilingLevel_) fullMeanMs_ = mean;
        // The time a frame takes goes with its pixels, the square of the scale: frames twice as long as
        // they may be ask for about 1/sqrt(2) of the scale. One step at least; the next window judges.
        const double wanted = std::sqrt(s_.targetMs / mean);
        const int steps = static_cast<int>(std::floor(std::log(wanted) / std::log(s_.step)));
        level_ += std::max(1, steps);
        while (level_ > 1 && ScaleOf(level_ - 1) <= s_.minScale) --level_;  // no levels below the floor
        onTimeWindows_ = 0;
    } else if (slow && fullMeanMs_ > 0 && mean > s_.minGain * fullMeanMs_) {
        // The fewest pixels are about as late as the most: the pixels are not what holds the frames back.
        // (Only frames at the most pixels it may draw tell that: a start at an earlier visit's step that
        // is still late at the floor stays there, saying it does not hold 60.)
        level_ = 0;
        settled_ = true;
    } else if (onTimeWindows_ >= s_.windowsBeforeUp && level_ > ceilingLevel_) {
        triedUpFrom_ = level_;
        --level_;
        onTimeWindows_ = 0;
    }
    scale_ = ScaleOf(level_);
    if (settled_) remembered_ = 1;
    else if (holding_) remembered_ = judged;
}

}  // namespace cr::web
