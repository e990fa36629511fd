// Bit-packing the board's distinguishing fields and the open-addressing table that holds them.
#include "level/authoring/BoardTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

// Which fields of a piece take bits; the low three bits of a shelf's flags are the anchors that
// held an item at the start (items are only ever taken, so no other anchor can hold one).
enum Field : std::uint8_t {
    kAnchors = 7,
    kPresent = 8,
    kRow = 16,
    kIce = 32,
    /// A shelf's glass, in the place a stickman's ice takes.
    kGlass = 32,
    kHidden = 64,
    kChain = 128,
};

/// Little-endian bits through a 64-bit accumulator.
class BitWriter {
public:
    explicit BitWriter(std::span<std::uint8_t> out) : out_(out) {}
    void Put(std::uint64_t value, unsigned bits) {
        word_ |= value << fill_;
        fill_ += bits;
        if (fill_ >= 64) {
            Flush(8);
            fill_ -= 64;
            word_ = fill_ > 0 ? value >> (bits - fill_) : 0;
        }
    }
    /// Writes the rest and zeroes the bytes after it.
    void Finish() {
        Flush((fill_ + 7) / 8);
        std::fill(out_.begin() + static_cast<std::ptrdiff_t>(at_), out_.end(), std::uint8_t{0});
    }

private:
    void Flush(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) out_[at_++] = static_cast<std::uint8_t>(word_ >> (8 * i));
    }

    std::span<std::uint8_t> out_;
    std::uint64_t word_ = 0;
    unsigned fill_ = 0;
    std::size_t at_ = 0;
};

unsigned Bits(std::uint8_t flags) {
    unsigned bits = (flags & kPresent) ? 1 : 0;
    bits += static_cast<unsigned>(std::popcount(static_cast<unsigned>(flags & kAnchors)));
    bits += (flags & kRow) ? 5 : 0;
    bits += (flags & kIce) ? 2 : 0;
    bits += (flags & kHidden) ? 1 : 0;
    bits += (flags & kChain) ? 3 : 0;
    return bits;
}

/// The grid columns whose stickmen's rows follow from how many of them have left. A stickman
/// leaves the grid only by a tap, which (outside chained pairs) takes the front one, at row 0, and
/// steps every other one of its column a row forward; so with distinct rows from 0 back and no
/// chained stickman in the column, each row is its start row less the stickmen gone since.
std::vector<bool> ColumnsWithKnownRows(const BoardState& s) {
    int columns = 0;
    for (const ModelStickman& m : s.stickmen) columns = std::max(columns, m.x + 1);
    std::vector<bool> known(static_cast<std::size_t>(columns), true);
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(columns));
    for (const ModelStickman& m : s.stickmen) {
        if (m.x < 0)
            continue;
        const auto x = static_cast<std::size_t>(m.x);
        if (m.chain != ChainDirection::NONE) {
            known[x] = false;
            if (m.partner >= 0 && static_cast<std::size_t>(m.partner) < s.stickmen.size()) {
                const int px = s.stickmen[static_cast<std::size_t>(m.partner)].x;
                if (px >= 0)
                    known[static_cast<std::size_t>(px)] = false;
            }
        }
        if (!m.inGrid)
            continue;
        if (m.y < 0 || std::find(rows[x].begin(), rows[x].end(), m.y) != rows[x].end())
            known[x] = false;
        rows[x].push_back(m.y);
    }
    return known;
}

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

std::uint64_t Hash(std::span<const std::uint8_t> key) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ key.size();
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + i, 8);
        h = Mix(h ^ word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, key.data() + i, key.size() - i);
    return Mix(h ^ rest ^ 0x5851f42d4c957f2dULL);
}

}  // namespace

BoardPacker::BoardPacker(const BoardModel& start) {
    const BoardState& s = start.state();
    const std::vector<bool> knownRows = ColumnsWithKnownRows(s);
    std::size_t bits = 0;
    for (const ModelStickman& m : s.stickmen) {
        std::uint8_t flags = 0;
        // One already gone never comes back; its key byte stays zero.
        if (m.inGrid) {
            flags |= kPresent;
            if (m.x < 0 || !knownRows[static_cast<std::size_t>(m.x)])
                flags |= kRow;
            // Only the iced lose ice, only the hidden are revealed.
            if (m.iced)
                flags |= kIce;
            if (m.hidden)
                flags |= kHidden;
        }
        stickmen_.push_back(flags);
        bits += Bits(flags);
    }
    // A shelf's row is its start row less the shelves of its column gone since: each one taken
    // off moves every standing shelf of its column a row forward once it has shrunk, and a board
    // of the search has nothing left shrinking.
    for (const ModelShelf& sh : s.shelves) {
        std::uint8_t flags = 0;
        if (sh.standing) {
            flags |= kPresent;
            for (std::uint8_t k = 0; k < sh.count; ++k)
                flags |= static_cast<std::uint8_t>(1u << (sh.itemIds[k] % 3));
            if (sh.chained)
                flags |= kChain;
            if (sh.hidden)
                flags |= kHidden;
            // The glass only ever breaks.
            if (sh.glass)
                flags |= kGlass;
        }
        shelves_.push_back(flags);
        bits += Bits(flags);
    }
    for (const ModelSlot& slot : s.slots) {
        // A slot is only ever bought, never locked again.
        slots_.push_back(slot.active ? 0 : kPresent);
        bits += slot.active ? 7 : 8;
    }
    bits += 5;
    bytes_ = (bits + 7) / 8;
}

void BoardPacker::Pack(const BoardModel& board, std::span<std::uint8_t> out) const {
    BitWriter w(out.first(bytes_));
    const BoardState& s = board.state();
    for (std::size_t i = 0; i < stickmen_.size(); ++i) {
        const std::uint8_t flags = stickmen_[i];
        if (flags == 0)
            continue;
        const ModelStickman& m = s.stickmen[i];
        w.Put(m.inGrid ? 1 : 0, 1);
        if (!m.inGrid)
            continue;
        if (flags & kRow)
            w.Put(static_cast<unsigned>(m.y + 1) & 0x1f, 5);
        if (flags & kIce)
            w.Put(static_cast<unsigned>(m.ice) & 3, 2);
        if (flags & kHidden)
            w.Put(m.hidden ? 1 : 0, 1);
    }
    for (std::size_t i = 0; i < shelves_.size(); ++i) {
        const std::uint8_t flags = shelves_[i];
        if (flags == 0)
            continue;
        const ModelShelf& sh = s.shelves[i];
        w.Put(sh.standing ? 1 : 0, 1);
        if (!sh.standing)
            continue;
        unsigned mask = 0;
        for (std::uint8_t k = 0; k < sh.count; ++k) mask |= 1u << (sh.itemIds[k] % 3);
        for (unsigned anchor = 0; anchor < 3; ++anchor) {
            if (flags & (1u << anchor))
                w.Put((mask >> anchor) & 1u, 1);
        }
        if (flags & kChain)
            w.Put((static_cast<unsigned>(sh.chainCount) & 3) | (sh.chained ? 4u : 0u), 3);
        if (flags & kHidden)
            w.Put(sh.hidden ? 1 : 0, 1);
        if (flags & kGlass)
            w.Put(sh.glass ? 1 : 0, 1);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const ModelSlot& slot = s.slots[i];
        unsigned c = 0;
        if (slot.occupant >= 0) {
            const ModelStickman& m = s.stickmen[static_cast<std::size_t>(slot.occupant)];
            c = (static_cast<unsigned>(m.color) << 1) | (static_cast<unsigned>(m.taken) << 5);
        }
        // The key's byte without its active bit, which follows when the slot could still be bought.
        w.Put((c >> 1) & 0x7f, 7);
        if (slots_[i] != 0)
            w.Put(slot.active ? 1 : 0, 1);
    }
    w.Put(!s.slots.empty() && s.coins >= s.slots.back().cost ? 1 : 0, 1);
    w.Put((s.onceTutorial ? 1u : 0u) | (s.onceTutorialShelfClose ? 2u : 0u), 2);
    w.Put(static_cast<unsigned>(board.result()), 2);
    w.Finish();
}

BoardTable::BoardTable(std::size_t keyBytes, std::size_t maxBytes)
    : keyBytes_(keyBytes),
      stride_(keyBytes + 1),
      maxBytes_(maxBytes),
      perBlock_(std::max<std::size_t>(1, (256 * 1024) / (keyBytes + 1))),
      blockBytes_(perBlock_ * (keyBytes + 1)) {}

std::size_t BoardTable::Cell(std::span<const std::uint8_t> key, bool& found) const {
    std::size_t i = static_cast<std::size_t>(Hash(key)) & mask_;
    for (;; i = (i + 1) & mask_) {
        const std::uint32_t n = index_[i];
        if (n == 0) {
            found = false;
            return i;
        }
        if (std::memcmp(Entry(n - 1) + 1, key.data(), keyBytes_) == 0) {
            found = true;
            return i;
        }
    }
}

std::uint8_t BoardTable::Find(std::span<const std::uint8_t> key) const {
    if (index_.empty())
        return 0;
    bool found = false;
    const std::size_t i = Cell(key, found);
    return found ? Entry(index_[i] - 1)[0] : 0;
}

bool BoardTable::Put(std::span<const std::uint8_t> key, std::uint8_t value) {
    // Kept at most 70 % full so a probe stays short.
    if (index_.empty() || (size_ + 1) * 10 > (mask_ + 1) * 7) {
        if (!GrowIndex())
            return false;
    }
    bool found = false;
    const std::size_t i = Cell(key, found);
    if (found) {
        Entry(index_[i] - 1)[0] = value;
        return true;
    }
    if (size_ == blocks_.size() * perBlock_) {
        if (maxBytes_ > 0 && memoryBytes() + blockBytes_ > maxBytes_)
            return false;
        if (size_ + 1 >= 0xffffffffu)
            return false;
        blocks_.push_back(std::make_unique<std::uint8_t[]>(blockBytes_));
    }
    std::uint8_t* entry = Entry(size_);
    entry[0] = value;
    std::memcpy(entry + 1, key.data(), keyBytes_);
    index_[i] = static_cast<std::uint32_t>(++size_);
    return true;
}

bool BoardTable::GrowIndex() {
    const std::size_t count = index_.empty() ? 1024 : (mask_ + 1) * 2;
    // The old and the new index live together while the entries move.
    if (maxBytes_ > 0 && memoryBytes() + count * sizeof(std::uint32_t) > maxBytes_)
        return false;
    index_.assign(count, 0);
    index_.shrink_to_fit();
    mask_ = count - 1;
    for (std::size_t n = 0; n < size_; ++n) {
        bool found = false;
        const std::size_t i = Cell({Entry(n) + 1, keyBytes_}, found);
        index_[i] = static_cast<std::uint32_t>(n + 1);
    }
    return true;
}
