// Floats as text: the same shortest round-trip form std::to_chars writes (checked against the
// desktop's std::to_chars over a table and a sweep of bit patterns), and the strict reader.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/FloatText.h"

using engine::ParseFloat;
using engine::ShortestText;
using engine::ShortestTextByPrintf;

namespace {

// Holds the two float writers to the exact text of std::to_chars, and ParseFloat to reading a
// number at the start of a text and nothing looser. ToChars supplies the reference text. The table
// compares the writers with literals as well, while the sweep relies on the reference alone to
// reach many more values. The last test joins both halves by parsing what ShortestText wrote.
std::string ToChars(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end has to come from the pointer it returns.
    return std::string(buffer, result.ptr);
}

struct Written {
    float value;
    const char* text;
};

class ShortestTexts : public ::testing::TestWithParam<Written> {};

TEST_P(ShortestTexts, MatchTheStandardLibrary) {
    EXPECT_EQ(ShortestText(GetParam().value), GetParam().text);
    // Checks the table row against the library as well, which tells a wrong row from a wrong
    // writer.
    EXPECT_EQ(ShortestText(GetParam().value), ToChars(GetParam().value));
    EXPECT_EQ(ShortestTextByPrintf(GetParam().value), GetParam().text);
}

// The shorter of plain and exponent form wins, and plain wins a tie: 1e9 becomes "1e+09" (5
// characters against 10), while 0.001 stays plain (5 against 5). 123456789 has no exact float; the
// nearest is 123456792, and that is what gets written.
INSTANTIATE_TEST_SUITE_P(Table, ShortestTexts,
                         ::testing::Values(Written{0.1f, "0.1"}, Written{0.25f, "0.25"}, Written{1.5f, "1.5"},
                                           Written{18.0f, "18"}, Written{100.0f, "100"},
                                           Written{-2.5f, "-2.5"}, Written{0.0f, "0"}, Written{-0.0f, "-0"},
                                           Written{1e20f, "1e+20"}, Written{1e9f, "1e+09"},
                                           Written{123456789.0f, "123456792"}, Written{1.5e-7f, "1.5e-07"},
                                           Written{0.001f, "0.001"}, Written{12.0f, "12"},
                                           Written{3.4028235e38f, "3.4028235e+38"}, Written{1e-45f, "1e-45"},
                                           Written{16777216.0f, "16777216"}));

TEST(ShortestTextSweep, MatchesTheStandardLibraryAcrossBitPatterns) {
    // A multiplicative stride walks every exponent and plenty of mantissas, powers of two included.
    int mismatches = 0;
    for (std::uint64_t i = 0; i < 300000; ++i) {
        // The mask clears the sign bit, so the sweep covers no negative values; the table has -2.5
        // and -0 for those.
        auto bits = static_cast<std::uint32_t>((i * 2654435761u) & 0x7FFFFFFFu);
        // Clearing the mantissa leaves a value whose lower neighbour is half as far away as its
        // upper one: around 1.0 the gaps are 2^-24 below and 2^-23 above.
        if (i % 7 == 0)
            bits &= 0xFF800000u;  // exact powers of two, whose rounding interval is lopsided
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Patterns with all exponent bits set are infinities or NaNs, which are not compared.
        if (!std::isfinite(value))
            continue;
        const std::string expected = ToChars(value);
        // The count goes up only on a mismatch, because && skips its right side otherwise. Every
        // mismatch is counted but only the first five are printed.
        if ((ShortestText(value) != expected || ShortestTextByPrintf(value) != expected) && ++mismatches <= 5)
            ADD_FAILURE() << "bits " << bits << ": " << ShortestText(value) << " and "
                          << ShortestTextByPrintf(value) << " vs " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

struct Read {
    const char* text;
    std::size_t used;  // characters read; 0: no number
    float value;
};

class ParsedFloats : public ::testing::TestWithParam<Read> {};

TEST_P(ParsedFloats, ReadOnlyWhatIsANumber) {
    const Read& read = GetParam();
    // A value no row expects, so a failed read that writes to the output shows up.
    float out = -99.0f;
    const char* end = read.text + std::strlen(read.text);
    const char* next = ParseFloat(read.text, end, &out);
    if (read.used == 0) {
        EXPECT_EQ(next, nullptr);
        EXPECT_EQ(out, -99.0f) << "left unchanged";
    } else {
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(next - read.text), read.used);
        EXPECT_EQ(out, read.value);
    }
}

// Reading stops where the number does: "2e" yields 2 with one character used, since an exponent
// without digits is not part of it. A leading plus sign or space is refused.
INSTANTIATE_TEST_SUITE_P(Table, ParsedFloats,
                         ::testing::Values(Read{"0.25,1.5", 4, 0.25f}, Read{"18)", 2, 18.0f},
                                           Read{"-2.5", 4, -2.5f}, Read{"1e+20", 5, 1e20f},
                                           Read{"1.5e-07x", 7, 1.5e-7f}, Read{".5", 2, 0.5f},
                                           Read{"3.", 2, 3.0f}, Read{"2e", 1, 2.0f}, Read{"", 0, 0},
                                           Read{"-", 0, 0}, Read{"+1", 0, 0}, Read{" 1", 0, 0},
                                           Read{"inf", 0, 0}, Read{".", 0, 0}, Read{"bent", 0, 0}));

TEST(ParseFloat, StopsAtTheEndItIsGiven) {
    const char text[] = "12345";
    float out = 0;
    // Digits follow the given end, so a reader that looked for the terminating zero instead would
    // return 12345.
    EXPECT_EQ(ParseFloat(text, text + 2, &out), text + 2);
    EXPECT_EQ(out, 12.0f);
}

TEST(ShortestTextRoundTrip, ReadsBackAsTheSameFloat) {
    for (float value : {0.1f, 1.0f / 3.0f, 2.0f / 3.0f, 1e-30f, 7.0e30f, -123.456f}) {
        std::string text = ShortestText(value);
        float back = 0;
        // The returned pointer must be the end of the text, so the whole of it was read as one
        // number.
        ASSERT_EQ(ParseFloat(text.data(), text.data() + text.size(), &back), text.data() + text.size());
        EXPECT_EQ(back, value) << text;
    }
}

}  // namespace
