#include "platform/draw/stamp_cache.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace cr::soft {

std::size_t StampCache::KeyHash::operator()(const StampKey& k) const {
    std::uint64_t h = k.source * 0x9E3779B97F4A7C15ull;
    for (std::uint32_t w : k.words) {
        h ^= w;
        h *= 0x100000001B3ull;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

StampCache::StampCache(std::size_t budgetBytes) : budget_(budgetBytes) {
    spare_.reserve(SPARE_NODES);
    madeNow_.reserve(MADE_KEPT);
    madeBefore_.reserve(MADE_KEPT);
}

void StampCache::BeginFrame() {
    ++frame_;
    made_ = 0;
    std::swap(madeNow_, madeBefore_);
    madeNow_.clear();
}

StampCache::StampMap::iterator StampCache::Replaced(std::uint64_t like, std::size_t pixels, std::size_t rows) {
    auto best = stamps_.end();
    for (const StampKey& k : madeBefore_) {
        const auto it = stamps_.find(k);
        if (it == stamps_.end() || it->second.like != like || it->second.lastUsed != frame_ - 1) continue;
        const Stamp& s = it->second.stamp;
        if (s.pixels.capacity() < pixels || s.rows.capacity() < rows) continue;
        if (best == stamps_.end() || s.pixels.capacity() < best->second.stamp.pixels.capacity()) best = it;
    }
    return best;
}

std::pair<StampCache::Entry*, bool> StampCache::Use(const StampKey& key, const Stamp& bounds, std::uint64_t like) {
    auto it = stamps_.find(key);
    const bool isNew = it == stamps_.end();
    if (isNew) {
        const std::size_t need = static_cast<std::size_t>(bounds.width) * static_cast<std::size_t>(bounds.height);
        const auto rowsNeed = static_cast<std::size_t>(std::max(bounds.height, 0));
        // The spare whose storage fits most tightly, so the large ones stay for large stamps (a turning
        // picture needs more at some angles than at others).
        auto tightest = [&] {
            auto fits = spare_.end();
            std::size_t best = SIZE_MAX;
            for (auto n = spare_.begin(); n != spare_.end(); ++n) {
                const Stamp& s = n->mapped().stamp;
                const std::size_t c = s.pixels.capacity();
                if (c >= need && c < best && s.rows.capacity() >= rowsNeed) {
                    best = c;
                    fits = n;
                }
            }
            return fits;
        };
        // Last frame's stamp of the same thing first: its storage was written a frame ago, so it is still
        // in the processor's caches, where the oldest stamp's is long gone.
        if (const auto replaced = like != 0 ? Replaced(like, need, rowsNeed) : stamps_.end(); replaced != stamps_.end()) {
            bytes_ -= replaced->second.stamp.Bytes();
            StampMap::node_type node = stamps_.extract(replaced);
            node.key() = key;
            it = stamps_.insert(std::move(node)).position;
        } else {
            auto fits = tightest();
            // Near the budget the oldest stamps would go at the end of the frame anyway: the oldest whose
            // storage fits goes now and makes this one, so new stamps of much the same sizes every frame
            // are made without allocating.
            if (fits == spare_.end() && bytes_ + need * sizeof(std::uint32_t) > budget_ * 3 / 4 &&
                ReleaseOldest(need, rowsNeed))
                fits = tightest();
            if (fits == spare_.end() && !spare_.empty()) fits = spare_.end() - 1;
            if (fits == spare_.end()) {
                it = stamps_.try_emplace(key).first;
            } else {
                std::swap(*fits, spare_.back());
                StampMap::node_type node = std::move(spare_.back());
                spare_.pop_back();
                node.key() = key;
                it = stamps_.insert(std::move(node)).position;
            }
        }
        // The bounds only: a reused stamp keeps its pixel storage. Storage comes in steps of 4096
        // pixels and 64 rows, so the stamps of an animation, all much the same size, fit each other's.
        Stamp& s = it->second.stamp;
        s.x = bounds.x;
        s.y = bounds.y;
        s.width = bounds.width;
        s.height = bounds.height;
        if (s.pixels.capacity() < need) s.pixels.reserve((need + 4095) / 4096 * 4096);
        const auto h = static_cast<std::size_t>(s.height);
        if (s.rows.capacity() < h) s.rows.reserve((h + 63) / 64 * 64);
        it->second.like = like;
        if (like != 0 && madeNow_.size() < madeNow_.capacity()) madeNow_.push_back(key);
    }
    it->second.lastUsed = frame_;
    return {&it->second, isNew};
}

void StampCache::Keep(Stamp& made) {
    made.Seal();
    made.serial = ++serial_;
    bytes_ += made.Bytes();
    ++made_;
}

void StampCache::Release(StampMap::iterator it) {
    bytes_ -= it->second.stamp.Bytes();
    if (spare_.size() < SPARE_NODES) {
        spare_.push_back(stamps_.extract(it));
        return;
    }
    // Full: the smallest storage goes, so what is kept can make the largest stamps.
    auto smallest = std::min_element(spare_.begin(), spare_.end(), [](const auto& a, const auto& b) {
        return a.mapped().stamp.pixels.capacity() < b.mapped().stamp.pixels.capacity();
    });
    if (smallest->mapped().stamp.pixels.capacity() < it->second.stamp.pixels.capacity()) *smallest = stamps_.extract(it);
    else stamps_.erase(it);
}

bool StampCache::ReleaseOldest(std::size_t pixels, std::size_t rows) {
    auto oldest = stamps_.end(), oldestFitting = stamps_.end();
    auto older = [](StampMap::iterator a, StampMap::iterator b) { return a->second.lastUsed < b->second.lastUsed; };
    for (auto it = stamps_.begin(); it != stamps_.end(); ++it) {
        if (it->second.lastUsed == frame_) continue;
        if (oldest == stamps_.end() || older(it, oldest)) oldest = it;
        const Stamp& s = it->second.stamp;
        if (s.pixels.capacity() >= pixels && s.rows.capacity() >= rows &&
            (oldestFitting == stamps_.end() || older(it, oldestFitting)))
            oldestFitting = it;
    }
    const auto gone = oldestFitting != stamps_.end() ? oldestFitting : oldest;
    if (gone == stamps_.end()) return false;
    Release(gone);
    return true;
}

void StampCache::EndFrame() {
    // Every frame, so an animation's old stamps come back as storage for its new ones at once.
    for (auto it = stamps_.begin(); it != stamps_.end();) {
        const auto next = std::next(it);
        if (Stale(it->second.lastUsed)) Release(it);
        it = next;
    }
    if (bytes_ <= budget_) return;
    // Over budget (the ring turning makes new stamps every frame): the least recently used go first;
    // what this frame drew stays.
    byAge_.clear();
    for (const auto& [key, entry] : stamps_)
        if (entry.lastUsed != frame_) byAge_.emplace_back(entry.lastUsed, &key);
    std::sort(byAge_.begin(), byAge_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [age, key] : byAge_) {
        if (bytes_ <= budget_ * 3 / 4) break;
        Release(stamps_.find(*key));
    }
}

}  // namespace cr::soft
