// Bit-packing the board's distinguishing fields and the open-addressing table that holds them.
#include "level/authoring/BoardTable.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Per stickman: in the grid, then its row and ice byte and its hidden and chained bits; per shelf:
// standing, its row and item mask byte, and its chain, hidden and glass bits; per slot: the byte
// of its state and occupant; then the coins, tutorial and result bits.
constexpr std::size_t kStickmanBits = 1 + 8 + 2;
constexpr std::size_t kShelfBits = 1 + 8 + 5;
constexpr std::size_t kSlotBits = 8;
constexpr std::size_t kTailBits = 1 + 2 + 2;

class BitWriter {
public:
    explicit BitWriter(std::span<std::uint8_t> out) : out_(out) {
        std::fill(out_.begin(), out_.end(), std::uint8_t{0});
    }
    void Put(unsigned value, unsigned bits) {
        for (unsigned i = 0; i < bits; ++i, ++at_) {
            if ((value >> i) & 1u)
                out_[at_ / 8] = static_cast<std::uint8_t>(out_[at_ / 8] | (1u << (at_ % 8)));
        }
    }

private:
    std::span<std::uint8_t> out_;
    std::size_t at_ = 0;
};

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
    const std::size_t bits = start.stickmen().size() * kStickmanBits + start.shelves().size() * kShelfBits +
                             start.slots().size() * kSlotBits + kTailBits;
    bytes_ = (bits + 7) / 8;
}

void BoardPacker::Pack(const BoardModel& board, std::span<std::uint8_t> out) const {
    BitWriter w(out.first(bytes_));
    const BoardState& s = board.state();
    for (const ModelStickman& m : s.stickmen) {
        if (!m.inGrid) {
            w.Put(0, kStickmanBits);
            continue;
        }
        w.Put(1, 1);
        w.Put(static_cast<std::uint8_t>(((m.y + 1) & 0x1f) | (m.ice << 5)), 8);
        w.Put((m.hidden ? 1u : 0u) | (m.chain != ChainDirection::NONE ? 2u : 0u), 2);
    }
    for (const ModelShelf& sh : s.shelves) {
        if (!sh.standing) {
            w.Put(0, kShelfBits);
            continue;
        }
        unsigned mask = 0;
        for (std::uint8_t k = 0; k < sh.count; ++k) mask |= 1u << (sh.itemIds[k] % 3);
        w.Put(1, 1);
        w.Put(static_cast<std::uint8_t>(((sh.y + 1) & 0x1f) | (mask << 5)), 8);
        w.Put(static_cast<unsigned>(sh.chainCount | (sh.chained ? 4 : 0) | (sh.hidden ? 8 : 0) |
                                    (sh.glass ? 16 : 0)) &
                  0x1f,
              5);
    }
    for (const ModelSlot& slot : s.slots) {
        unsigned c = slot.active ? 1 : 0;
        if (slot.occupant >= 0) {
            const ModelStickman& m = s.stickmen[static_cast<std::size_t>(slot.occupant)];
            c |= (static_cast<unsigned>(m.color) << 1) | (static_cast<unsigned>(m.taken) << 5);
        }
        w.Put(c & 0xff, 8);
    }
    w.Put(!s.slots.empty() && s.coins >= s.slots.back().cost ? 1 : 0, 1);
    w.Put((s.onceTutorial ? 1u : 0u) | (s.onceTutorialShelfClose ? 2u : 0u), 2);
    w.Put(static_cast<unsigned>(board.result()), 2);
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
