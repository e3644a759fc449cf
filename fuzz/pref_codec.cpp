// The preference value codec: a stored text of any content decodes to a value or to nothing, and a
// decoded value encodes to a text that decodes to the same value again.

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "datacenter/ValueCodec.h"

using namespace quillo;

namespace {

// The values have a gap, so a number such as 3 lies within the range but names no member.
enum class Fruit : int32_t { Apple = 0, Pear = 1, Plum = 7 };
inline constexpr EnumMember<Fruit> kFruitMembers[] = {
    {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}};
// The unnamed argument only selects the overload by its type; its value is not used.
constexpr std::span<const EnumMember<Fruit>> EnumMembers(Fruit) {
    return kFruitMembers;
}

// Text that doesn't decode is a valid outcome and ends the check. The comparison is between
// values, not texts, because the encoder may write the same value differently from the input. It
// needs an == that holds for a value and itself, which is why floating-point types are checked
// separately below.
template <class T>
void RoundTrip(const PrefValue& entry) {
    const std::optional<T> value = ValueCodec<T>::Decode(&entry);
    if (!value) return;
    const PrefValue again = ValueCodec<T>::Encode(*value);
    const std::optional<T> back = ValueCodec<T>::Decode(&again);
    if (!back || !(*back == *value)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit length, so zero bytes inside the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PrefValue entry(text);
    // One entry goes through each type in turn, so a single input exercises all these decoders.
    RoundTrip<std::map<int32_t, std::vector<int32_t>>>(entry);
    RoundTrip<std::map<Fruit, int64_t>>(entry);
    RoundTrip<std::vector<std::string>>(entry);
    RoundTrip<std::vector<std::optional<bool>>>(entry);
    RoundTrip<std::map<std::string, std::vector<uint8_t>>>(entry);
    RoundTrip<int64_t>(entry);
    // Doubles: equal, or both not a number.
    if (const auto d = ValueCodec<double>::Decode(&entry)) {
        // The match must be exact, so the encoded text has to carry enough digits to restore the
        // same double.
        const PrefValue again = ValueCodec<double>::Encode(*d);
        const auto back = ValueCodec<double>::Decode(&again);
        if (!back || !(*back == *d || (std::isnan(*back) && std::isnan(*d)))) __builtin_trap();
    }
    if (const auto list = ValueCodec<std::vector<float>>::Decode(&entry)) {
        const PrefValue again = ValueCodec<std::vector<float>>::Encode(*list);
        const auto back = ValueCodec<std::vector<float>>::Decode(&again);
        // Sizes are compared first, which keeps the index below in range for both lists. Elements
        // are then compared one by one, since == on whole vectors would fail on a list holding a
        // NaN.
        if (!back || back->size() != list->size()) __builtin_trap();
        for (size_t i = 0; i < list->size(); ++i)
            if (!((*back)[i] == (*list)[i] || (std::isnan((*back)[i]) && std::isnan((*list)[i]))))
                __builtin_trap();
    }
    return 0;
}
