// Floats as text and back, the same on every C++ library (the browser's lacks the floating-point
// std::to_chars and std::from_chars).
#pragma once

#include <string>

namespace engine {

/// The shortest text that reads back as exactly `value`, fixed or scientific, whichever is
/// shorter (fixed on a tie), as std::to_chars writes it: 0.1f gives "0.1", 1e20f "1e+20", and a
/// whole number in fixed form all its exact digits (123456789.0f gives "123456792").
std::string ShortestText(float value);
/// The same text worked out from printf's digits, for a library without the floating-point
/// std::to_chars; ShortestText uses it there.
std::string ShortestTextByPrintf(float value);

/// Reads a float from the start of [first, last): an optional '-', digits, an optional fraction
/// and exponent. Returns the end of what was read, or null (and `out` unchanged) when no number
/// starts there.
const char* ParseFloat(const char* first, const char* last, float* out);

}  // namespace engine
