// The browser build's stand-ins for floating-point to_chars / from_chars must give the standard's
// results: the save store and the tables write and read numbers through them.
#include "platform/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::fchars {
namespace {

// The reference text from the standard library. to_chars writes no terminating zero, so the string
// is cut at the returned end; 64 bytes are ample, as the shortest form of a double takes at most
// 24 characters.
template <class T>
std::string StdText(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

template <class T>
std::string PortableText(T value) {
    char buffer[64];
    auto [end, ec] = portable::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

TEST(FloatChars, WritesTheStandardsShortestText) {
    // Picked for the edges: both zeros, the smallest subnormal, the largest double, and values
    // around the switch between fixed and scientific form. The shorter form wins and a tie goes to
    // fixed: 100000 becomes "1e+05", while 0.001 stays "0.001".
    const std::vector<double> doubles = {0.0,
                                         -0.0,
                                         1.0,
                                         -1.5,
                                         0.1,
                                         1e-7,
                                         123456789.0,
                                         1e21,
                                         1e22,
                                         100000,
                                         1234567.0,
                                         0.001,
                                         3.14159,
                                         2.5e-300,
                                         1e300,
                                         5e-324,
                                         std::numeric_limits<double>::max(),
                                         0.3,
                                         100.0,
                                         1e16,
                                         12345678901234567.0};
    for (double d : doubles)
        EXPECT_EQ(PortableText(d), StdText(d)) << d;
    const std::vector<float> floats = {0.0f,        1.0f,    0.1f,   -2.75f, 1e-7f,
                                       16777216.0f, 3.4e38f, 1e-45f, 0.3f,   60.0f};
    for (float f : floats)
        EXPECT_EQ(PortableText(f), StdText(f)) << f;

    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, rather than random values from a range, spread the samples over all
        // exponents, tiny and huge.
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaNs are left out; a skipped double also skips the float of the same
        // draw.
        if (!std::isfinite(d)) continue;
        ASSERT_EQ(PortableText(d), StdText(d));
        float f;
        // The float is made from the low 32 bits of the same draw.
        const auto small = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &small, sizeof f);
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(PortableText(f), StdText(f));
    }
}

TEST(FloatChars, ReportsABufferTooSmall) {
    char buffer[3];
    // "3.25" needs four characters and the buffer has three. As in the standard, the returned
    // pointer is then the end of the buffer, so it does not mark the end of usable text.
    auto [end, ec] = portable::ToChars(buffer, buffer + sizeof buffer, 3.25);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, buffer + sizeof buffer);
}

struct ReadCase {
    std::string_view text;
};

TEST(FloatChars, ReadsAsTheStandardDoes) {
    // Besides plain numbers these hold refused starts (a blank, a plus sign), numbers with a tail,
    // half an exponent, and values out of range. "0x1p3" is read as 0 and stops at the x, since
    // the default format knows no hex prefix.
    const ReadCase cases[] = {{"1.5"}, {"-0.25"}, {"1e5x"},  {" 1"},    {"+1"},  {"abc"},   {""},
                              {"-"},   {"0x1p3"}, {"-0x10"}, {"1e400"}, {"inf"}, {"nan"},   {"12.5e-3tail"},
                              {".5"},  {"5."},    {"1e"},    {"1e+"},   {"0.1"}, {"1e-400"}};
    for (const ReadCase& c : cases) {
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        double expected = 42.0, actual = 42.0;
        const auto e = std::from_chars(first, last, expected);
        const auto a = portable::FromChars(first, last, actual);
        EXPECT_EQ(a.ec, e.ec) << c.text;
        // Pointers are compared as offsets, the count of characters used: 3 for "1e5x", 1 for
        // "1e", and 0 when nothing could be read.
        EXPECT_EQ(a.ptr - first, e.ptr - first) << c.text;
        // A NaN is unequal even to itself, so for "nan" just the error code and the length are
        // compared.
        if (e.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(actual, expected) << c.text;
        }
        // Float is read on its own, as its range and rounding differ from those of double.
        float fe = 42.0f, fa = 42.0f;
        const auto fe_r = std::from_chars(first, last, fe);
        const auto fa_r = portable::FromChars(first, last, fa);
        EXPECT_EQ(fa_r.ec, fe_r.ec) << c.text;
        EXPECT_EQ(fa_r.ptr - first, fe_r.ptr - first) << c.text;
        if (fe_r.ec == std::errc() && !std::isnan(fe)) {
            EXPECT_EQ(fa, fe) << c.text;
        }
    }
}

}  // namespace
}  // namespace quillo::fchars
