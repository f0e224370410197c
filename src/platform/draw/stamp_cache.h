#pragma once
// The CPU painter's stamps, kept between frames by exactly what they are made from, so a steady frame
// makes none. A stamp nobody drew for KEEP_FRAMES frames is dropped, and beyond the budget the least
// recently used go first; what the current frame drew always stays. Dropped stamps leave their node and
// pixel storage for the next ones made: a turning ring then makes its stamps without allocating. A new
// stamp that is `like` one made the frame before and not drawn since (the same item at another angle)
// takes that one's place: its storage is still in the processor's caches, and the budget does not fill
// up with angles that never come back.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/draw/soft_raster.h"

namespace cr::soft {

// What a stamp is made from: equal keys give equal pixels.
struct StampKey {
    static constexpr std::size_t WORDS = 18;
    // The last two words are kept for the place of a stamp cut to the frame (SetPlace).
    static constexpr std::size_t SHAPE_WORDS = WORDS - 2;

    std::uint64_t source = 0;  // image id or text serial; 0 for plain shapes
    std::uint32_t words[WORDS]{};

    // For a stamp of the part of an item on the frame, whose pixels then depend on where it is.
    void SetPlace(int ax, int ay) {
        words[WORDS - 2] = static_cast<std::uint32_t>(ax) ^ 0x80000000u;
        words[WORDS - 1] = static_cast<std::uint32_t>(ay) ^ 0x80000000u;
    }
    bool operator==(const StampKey&) const = default;
};

class StampCache {
public:
    static constexpr std::uint64_t KEEP_FRAMES = 30;

    explicit StampCache(std::size_t budgetBytes);
    void SetBudget(std::size_t bytes) { budget_ = bytes; }

    // Starts a frame: what is used from now on is this frame's.
    void BeginFrame();
    // The stamp for `key`; when there is none, one is made with the place and size of `bounds` and
    // `make(stamp)` fills its pixels (it may reuse storage, so `make` sets every pixel it keeps).
    // `like` names what the stamp is of, whatever its angle or size (0: nothing in particular).
    template <typename Make>
    const Stamp& Get(const StampKey& key, const Stamp& bounds, Make&& make, std::uint64_t like = 0);
    // Ends the frame: drops the stale stamps, then the oldest while over budget.
    void EndFrame();

    std::uint64_t Frame() const { return frame_; }  // frames begun so far
    // Whether something last used in frame `lastUsed` is past keeping (for what the painter keeps beside stamps).
    bool Stale(std::uint64_t lastUsed) const { return frame_ - lastUsed > KEEP_FRAMES; }
    std::size_t Count() const { return stamps_.size(); }
    std::size_t Bytes() const { return bytes_; }
    std::size_t MadeThisFrame() const { return made_; }

private:
    struct KeyHash {
        std::size_t operator()(const StampKey& k) const;
    };
    struct Entry {
        Stamp stamp;
        std::uint64_t lastUsed = 0;
        std::uint64_t like = 0;
    };
    using StampMap = std::unordered_map<StampKey, Entry, KeyHash>;

    // The entry for `key`, marked as used this frame, and whether it is new (bounds set, pixels to make).
    std::pair<Entry*, bool> Use(const StampKey& key, const Stamp& bounds, std::uint64_t like);
    // The stamp made last frame, `like` the new one, not drawn this frame, whose storage fits most tightly.
    StampMap::iterator Replaced(std::uint64_t like, std::size_t pixels, std::size_t rows);
    // Counts a new stamp whose pixels are made.
    void Keep(Stamp& made);
    // Drops a stamp, keeping its node and pixel storage for the next one made.
    void Release(StampMap::iterator it);
    // Drops the least recently used stamp that this frame has not used and whose storage holds `pixels`
    // pixels and `rows` rows, else the least recently used of any size; false when there is none.
    bool ReleaseOldest(std::size_t pixels, std::size_t rows);

    std::size_t budget_;
    StampMap stamps_;
    std::vector<StampMap::node_type> spare_;
    static constexpr std::size_t SPARE_NODES = 128;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::size_t made_ = 0;  // this frame's
    std::uint64_t serial_ = 0;  // the last stamp's
    std::vector<std::pair<std::uint64_t, const StampKey*>> byAge_;  // reused when dropping
    // The keys of the stamps made this frame and the frame before that have a likeness; only as many as
    // fit in what was reserved, so a frame never allocates for them.
    std::vector<StampKey> madeNow_, madeBefore_;
    static constexpr std::size_t MADE_KEPT = 64;
};

template <typename Make>
const Stamp& StampCache::Get(const StampKey& key, const Stamp& bounds, Make&& make, std::uint64_t like) {
    const auto [entry, isNew] = Use(key, bounds, like);
    if (isNew) {
        make(entry->stamp);
        Keep(entry->stamp);
    }
    return entry->stamp;
}

}  // namespace cr::soft
