// Shortest round-trip digits from printf's correctly rounded output, then the layout to_chars picks.
#include "engine/core/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

std::string ShortestText(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Ryu in the library: a few hundred instructions where the printf search takes thousands.
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
#else
    return ShortestTextByPrintf(value);
#endif
}

std::string ShortestTextByPrintf(float value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0f)
        return sign + "0";
    // The fewest significant digits that read back as the same float (9 always do). printf's
    // correctly rounded digits are the nearest; beside a power of two the rounding interval is
    // lopsided, and one unit up or down may read back where the nearest does not.
    const float magnitude = std::fabs(value);
    std::string mantissa;
    int exponent = 0;
    char buffer[48];
    for (int digits = 1; digits <= 9 && mantissa.empty(); ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(magnitude));
        const char* e = std::strchr(buffer, 'e');
        long long nearest = 0;
        for (const char* c = buffer; c < e; ++c) {
            if (*c != '.')
                nearest = nearest * 10 + (*c - '0');
        }
        int scale = std::atoi(e + 1) - (digits - 1);  // the value is about nearest * 10^scale
        long double best = -1;
        for (long long candidate : {nearest, nearest + 1, nearest - 1}) {
            if (candidate <= 0)
                continue;
            std::snprintf(buffer, sizeof buffer, "%llde%d", candidate, scale);
            if (std::strtof(buffer, nullptr) != magnitude)
                continue;
            long double off = std::fabs(std::strtold(buffer, nullptr) - static_cast<long double>(magnitude));
            if (best < 0 || off < best) {
                best = off;
                mantissa = std::to_string(candidate);
                exponent = scale + static_cast<int>(mantissa.size()) - 1;
            }
            if (candidate == nearest)
                break;  // the nearest reads back: nothing can beat it
        }
    }
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    auto count = static_cast<int>(mantissa.size());

    std::string scientific(1, mantissa[0]);
    if (count > 1)
        scientific.append(".").append(mantissa, 1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific.append(power);

    std::string fixed;
    if (exponent < 0) {
        fixed.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(mantissa);
    } else if (count <= exponent + 1) {
        // A whole number: all its exact digits (123456792, not the shortest 123456790), as long.
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
        fixed = buffer;
    } else {
        auto point = static_cast<std::size_t>(exponent + 1);
        fixed.append(mantissa, 0, point).append(".").append(mantissa, point);
    }
    return sign.append(scientific.size() < fixed.size() ? scientific : fixed);
}

const char* ParseFloat(const char* first, const char* last, float* out) {
    // strtof would also take spaces, '+', hexadecimal, "inf" and read past `last`.
    const char* p = first;
    if (p < last && *p == '-')
        ++p;
    auto digit = [&](const char* at) { return at < last && *at >= '0' && *at <= '9'; };
    const char* digitsStart = p;
    while (digit(p)) ++p;
    bool whole = p > digitsStart;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (digit(p)) ++p;
        if (!whole && p == fraction)
            return nullptr;
    } else if (!whole) {
        return nullptr;
    }
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '-' || *q == '+'))
            ++q;
        if (digit(q)) {
            while (digit(q)) ++q;
            p = q;
        }
    }
    std::string text(first, p);
    *out = std::strtof(text.c_str(), nullptr);
    return p;
}

}  // namespace engine
