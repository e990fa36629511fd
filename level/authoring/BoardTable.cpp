// Bit-packing the board's distinguishing fields and the open-addressing table that holds them.
#include "level/authoring/BoardTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

// Which fields of a piece take bits; the low three bits of a shelf's flags are the anchors that
// held an item at the start (items are only ever taken, so no other anchor can hold one).
enum Field : std::uint8_t {
    kAnchors = 7,
    /// Whether it is still there, in a bit of its own.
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

/// The anchor bit of an item's creation index.
constexpr auto kAnchorBit = [] {
    std::array<std::uint8_t, 256> bits{};
    for (unsigned id = 0; id < 256; ++id) bits[id] = static_cast<std::uint8_t>(1u << (id % 3));
    return bits;
}();

constexpr std::array<std::uint8_t, 8> kAnchorCount = {0, 1, 1, 2, 1, 2, 2, 3};

unsigned Bits(std::uint8_t flags) {
    unsigned bits = (flags & kPresent) ? 1 : 0;
    bits += kAnchorCount[flags & kAnchors];
    bits += (flags & kRow) ? 5 : 0;
    bits += (flags & kIce) ? 2 : 0;
    bits += (flags & kHidden) ? 1 : 0;
    bits += (flags & kChain) ? 3 : 0;
    return bits;
}

/// The bits of `mask` at the anchors set in `anchors`, packed together, by [anchors][mask].
constexpr auto kCompressed = [] {
    std::array<std::array<std::uint8_t, 8>, 8> table{};
    for (unsigned anchors = 0; anchors < 8; ++anchors) {
        for (unsigned mask = 0; mask < 8; ++mask) {
            unsigned packed = 0, at = 0;
            for (unsigned anchor = 0; anchor < 3; ++anchor) {
                if (anchors & (1u << anchor))
                    packed |= ((mask >> anchor) & 1u) << at++;
            }
            table[anchors][mask] = static_cast<std::uint8_t>(packed);
        }
    }
    return table;
}();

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

/// An index cell holds an entry number below 2^27 and five bits of the hash above it, which skip
/// most entries a probe would otherwise compare.
constexpr std::uint32_t kNumberMask = (1u << 27) - 1;

std::uint32_t Tag(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 59) << 27;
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

std::size_t BoardPacker::Add(std::vector<Piece>& pieces, std::size_t index, std::uint8_t flags) {
    const unsigned bits = Bits(flags);
    if (flags != 0)
        pieces.push_back({static_cast<std::uint32_t>(index), flags, static_cast<std::uint8_t>(bits)});
    return bits;
}

BoardPacker::BoardPacker(const BoardModel& start) {
    const BoardState& s = start.state();
    const std::vector<bool> knownRows = ColumnsWithKnownRows(s);
    std::size_t bits = 0;
    for (std::size_t i = 0; i < s.stickmen.size(); ++i) {
        const ModelStickman& m = s.stickmen[i];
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
        bits += Add(stickmen_, i, flags);
    }
    // A shelf's row is its start row less the shelves of its column gone since: each one taken
    // off moves every standing shelf of its column a row forward once it has shrunk, and a board
    // of the search has nothing left shrinking.
    // Nor does a shelf that holds items take a bit for standing: the items it still holds tell.
    // A shelf is emptied only by a take, whose plan marks it done at once (on the first level the
    // tutorial's hand-over marks it later in the same move), and a done shelf is taken off before
    // the move ends; so a standing shelf of a settled board holds an item.
    for (std::size_t i = 0; i < s.shelves.size(); ++i) {
        const ModelShelf& sh = s.shelves[i];
        std::uint8_t flags = 0;
        if (sh.standing) {
            for (std::uint8_t k = 0; k < sh.count; ++k)
                flags |= static_cast<std::uint8_t>(1u << (sh.itemIds[k] % 3));
            if (flags == 0)
                flags |= kPresent;
            if (sh.chained)
                flags |= kChain;
            if (sh.hidden)
                flags |= kHidden;
            // The glass only ever breaks.
            if (sh.glass)
                flags |= kGlass;
        }
        bits += Add(shelves_, i, flags);
    }
    for (const ModelSlot& slot : s.slots) {
        // A slot is only ever bought, never locked again.
        lockedSlots_.push_back(!slot.active);
        bits += slot.active ? 7 : 8;
    }
    bits += 5;
    bytes_ = (bits + 7) / 8;
}

// Each piece takes the same bits on every board, zero for the fields of one gone: one write each.
void BoardPacker::Pack(const BoardModel& board, std::span<std::uint8_t> out) const {
    BitWriter w(out.first(bytes_));
    const BoardState& s = board.state();
    for (const Piece& piece : stickmen_) {
        const std::uint8_t flags = piece.flags;
        const ModelStickman& m = s.stickmen[piece.index];
        if (flags == kPresent) {
            w.Put(m.inGrid ? 1 : 0, 1);
            continue;
        }
        std::uint64_t value = m.inGrid ? 1 : 0;
        unsigned at = 1;
        if (flags & kRow) {
            value |= m.inGrid ? (static_cast<std::uint64_t>(m.y + 1) & 0x1f) << at : 0;
            at += 5;
        }
        if (flags & kIce) {
            value |= m.inGrid ? (static_cast<std::uint64_t>(m.ice) & 3) << at : 0;
            at += 2;
        }
        if (flags & kHidden)
            value |= m.inGrid && m.hidden ? std::uint64_t{1} << at : 0;
        w.Put(value, piece.bits);
    }
    for (const Piece& piece : shelves_) {
        const std::uint8_t flags = piece.flags;
        const ModelShelf& sh = s.shelves[piece.index];
        if (!sh.standing) {
            w.Put(0, piece.bits);
            continue;
        }
        const unsigned mask = (sh.count > 0 ? kAnchorBit[sh.itemIds[0]] : 0u) |
                              (sh.count > 1 ? kAnchorBit[sh.itemIds[1]] : 0u) |
                              (sh.count > 2 ? kAnchorBit[sh.itemIds[2]] : 0u);
        const unsigned lead = (flags & kPresent) ? 1 : 0;
        std::uint64_t value =
            lead | (static_cast<std::uint64_t>(kCompressed[flags & kAnchors][mask]) << lead);
        if ((flags & (kChain | kHidden | kGlass)) == 0) {
            w.Put(value, piece.bits);
            continue;
        }
        unsigned at = lead + kAnchorCount[flags & kAnchors];
        if (flags & kChain) {
            value |= static_cast<std::uint64_t>((static_cast<unsigned>(sh.chainCount) & 3) |
                                                (sh.chained ? 4u : 0u))
                     << at;
            at += 3;
        }
        if (flags & kHidden) {
            value |= sh.hidden ? std::uint64_t{1} << at : 0;
            ++at;
        }
        if (flags & kGlass)
            value |= sh.glass ? std::uint64_t{1} << at : 0;
        w.Put(value, piece.bits);
    }
    for (std::size_t i = 0; i < s.slots.size(); ++i) {
        const ModelSlot& slot = s.slots[i];
        unsigned c = 0;
        if (slot.occupant >= 0) {
            const ModelStickman& m = s.stickmen[static_cast<std::size_t>(slot.occupant)];
            c = (static_cast<unsigned>(m.color) << 1) | (static_cast<unsigned>(m.taken) << 5);
        }
        // The key's byte without its active bit, which follows when the slot could still be bought.
        w.Put((c >> 1) & 0x7f, 7);
        if (lockedSlots_[i])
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

std::size_t BoardTable::Cell(std::span<const std::uint8_t> key, std::uint64_t hash, bool& found) const {
    const std::uint32_t tag = Tag(hash);
    std::size_t i = static_cast<std::size_t>(hash) & mask_;
    for (;; i = (i + 1) & mask_) {
        const std::uint32_t cell = index_[i];
        if (cell == 0) {
            found = false;
            return i;
        }
        if ((cell & ~kNumberMask) == tag &&
            std::memcmp(Entry((cell & kNumberMask) - 1) + 1, key.data(), keyBytes_) == 0) {
            found = true;
            return i;
        }
    }
}

std::uint8_t BoardTable::Find(std::span<const std::uint8_t> key) const {
    if (index_.empty())
        return 0;
    bool found = false;
    const std::size_t i = Cell(key, Hash(key), found);
    return found ? Entry((index_[i] & kNumberMask) - 1)[0] : 0;
}

bool BoardTable::Put(std::span<const std::uint8_t> key, std::uint8_t value) {
    bool inserted = false;
    std::uint8_t* stored = Emplace(key, value, inserted);
    if (stored != nullptr)
        *stored = value;
    return stored != nullptr;
}

std::uint8_t* BoardTable::Emplace(std::span<const std::uint8_t> key, std::uint8_t value, bool& inserted) {
    inserted = false;
    if (index_.empty() && !GrowIndex())
        return nullptr;
    const std::uint64_t hash = Hash(key);
    bool found = false;
    std::size_t i = Cell(key, hash, found);
    if (found)
        return Entry((index_[i] & kNumberMask) - 1);
    // Kept at most 70 % full so a probe stays short.
    if ((size_ + 1) * 10 > (mask_ + 1) * 7) {
        if (!GrowIndex())
            return nullptr;
        i = Cell(key, hash, found);
    }
    if (size_ == blocks_.size() * perBlock_) {
        if (maxBytes_ > 0 && memoryBytes() + blockBytes_ > maxBytes_)
            return nullptr;
        if (size_ + 1 >= kNumberMask)
            return nullptr;
        blocks_.push_back(std::make_unique<std::uint8_t[]>(blockBytes_));
    }
    std::uint8_t* entry = Entry(size_);
    entry[0] = value;
    std::memcpy(entry + 1, key.data(), keyBytes_);
    index_[i] = static_cast<std::uint32_t>(++size_) | Tag(hash);
    inserted = true;
    return entry;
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
        const std::span<const std::uint8_t> key{Entry(n) + 1, keyBytes_};
        const std::uint64_t hash = Hash(key);
        std::size_t i = static_cast<std::size_t>(hash) & mask_;
        while (index_[i] != 0) i = (i + 1) & mask_;
        index_[i] = static_cast<std::uint32_t>(n + 1) | Tag(hash);
    }
    return true;
}
