// A stored float list whose number no float can hold is refused when read, like an integer out of its
// range, rather than read as infinity and written back as null.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datacenter/ValueCodec.h"

namespace quillo {
namespace {

TEST(FloatRange, NumbersBeyondTheFloatRangeGiveNoValue) {
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"[8e82]", false},
        {"[1.5, -3.5e38]", false},
        {"[3.4e38, -3.4e38, 0.25]", true},
        {"[5, 1e-50]", true},  // below the smallest float: rounds towards zero, a float all the same
    };
    for (const auto& c : cases) {
        const PrefValue entry{std::string(c.text)};
        const auto value = ValueCodec<std::vector<float>>::Decode(&entry);
        EXPECT_EQ(value.has_value(), c.read) << c.text;
        if (!value) continue;
        const PrefValue again = ValueCodec<std::vector<float>>::Encode(*value);
        EXPECT_EQ(ValueCodec<std::vector<float>>::Decode(&again), value) << c.text;
    }
}

}  // namespace
}  // namespace quillo
