// The search's transposition table: each board packed into a fixed number of bytes that keeps
// everything the old text key told apart, stored inline in an open-addressing table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "rules/BoardModel.h"

/// Packs boards of one search: every board of it descends from the same start, so the same width.
/// Only what can still differ from the start takes bits: a field no rule changes after the start
/// (a stickman's chain while it stands in the grid, the ice of one never iced, the chain of a shelf
/// never chained) is left out, and so are rows wherever they follow from which pieces are gone.
class BoardPacker {
public:
    explicit BoardPacker(const BoardModel& start);
    std::size_t bytes() const { return bytes_; }
    /// Writes `bytes()` bytes; equal for two boards of the search exactly when their
    /// `BoardModel::Key()` is equal.
    void Pack(const BoardModel& board, std::span<std::uint8_t> out) const;

private:
    /// A stickman or shelf that can still change: which of its fields take bits, and how many.
    struct Piece {
        std::uint32_t index;
        std::uint8_t flags;
        std::uint8_t bits;
    };
    /// Lists a piece that takes bits; its bits.
    static std::size_t Add(std::vector<Piece>& pieces, std::size_t index, std::uint8_t flags);

    std::vector<Piece> stickmen_;
    std::vector<Piece> shelves_;
    /// Per slot: whether it could still be bought.
    std::vector<bool> lockedSlots_;
    std::size_t bytes_ = 0;
};

/// The packed keys of the boards along a search's current line, one per depth, in one reused buffer.
class KeyLine {
public:
    explicit KeyLine(const BoardModel& start) : packer_(start) {}
    std::size_t bytes() const { return packer_.bytes(); }
    /// The key at `level`, packed from `board`; keys of shallower levels stay as they were.
    std::span<std::uint8_t> Pack(const BoardModel& board, std::size_t level) {
        packer_.Pack(board, At(level));
        return At(level);
    }
    std::span<std::uint8_t> At(std::size_t level) {
        const std::size_t width = packer_.bytes();
        if (keys_.size() < (level + 1) * width)
            keys_.resize((level + 1) * width * 2);
        return {keys_.data() + level * width, width};
    }

private:
    BoardPacker packer_;
    std::vector<std::uint8_t> keys_;
};

/// Packed board -> small value (1..255). The entries lie densely in fixed blocks that never move;
/// an open-addressing index of entry numbers, each beside a few bits of its key's hash, finds
/// them. Growth is refused past the byte limit, so the caller can stop with a report.
class BoardTable {
public:
    explicit BoardTable(std::size_t keyBytes, std::size_t maxBytes = 0);

    /// The value stored for `key`, or 0.
    std::uint8_t Find(std::span<const std::uint8_t> key) const;
    /// Stores or overwrites; false when the table would need to grow past its byte limit.
    bool Put(std::span<const std::uint8_t> key, std::uint8_t value);
    /// The stored value of `key`, stored as `value` first when new (`inserted`); it stays where it
    /// is for the table's life. Null when storing would grow the table past its byte limit.
    std::uint8_t* Emplace(std::span<const std::uint8_t> key, std::uint8_t value, bool& inserted);

    std::size_t size() const { return size_; }
    std::size_t memoryBytes() const {
        return blocks_.size() * blockBytes_ + index_.capacity() * sizeof(std::uint32_t);
    }

private:
    std::size_t Cell(std::span<const std::uint8_t> key, std::uint64_t hash, bool& found) const;
    std::uint8_t* Entry(std::size_t n) const {
        return blocks_[n / perBlock_].get() + (n % perBlock_) * stride_;
    }
    bool GrowIndex();

    std::size_t keyBytes_;
    std::size_t stride_;
    std::size_t maxBytes_;
    std::size_t perBlock_;
    std::size_t blockBytes_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    /// Entry number + 1 in the low bits (0 for an empty cell), the top bits of the key's hash above.
    std::vector<std::uint32_t> index_;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
};
