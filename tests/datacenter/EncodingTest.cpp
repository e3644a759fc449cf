// What each C++ type becomes in the preference store, and what each stored entry reads back as.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProgressRecord.h"
#include "StoreFixture.h"

namespace quillo::test {
namespace {

using platform::PrefValue;

class EncodingTest : public StoreFixture {};

// The setter is held as a function of the key alone, so one table can mix value types. The
// expected entry fixes the stored kind as well as the content.
struct EncodeCase {
    const char* label;
    std::function<void(std::string_view key)> set;
    PrefValue expected;
};

// Hides the type T behind a common signature, while T still decides which encoding Set picks. That
// is why some cases spell the type out: Setting(-42) would deduce int and store a number, whereas
// Setting<int64_t>(-42) stores the text "-42".
template <class T>
std::function<void(std::string_view)> Setting(T value) {
    return [value](std::string_view key) { PlayerPrefsOperator::Set(key, value); };
}

// int32, bool and float have entries of their own, with bool as the integer 1 or 0. The wider
// numbers and all the collections here become text.
TEST_F(EncodingTest, EachTypeIsStoredInItsFixedForm) {
    // 9007199254740993 is 2^53 + 1, which no double can hold, so a detour through double would
    // change its last digit. Note the two number forms: a whole double on its own is stored as
    // "3", but inside a JSON list a whole float keeps its fraction, as in "2.0".
    const std::vector<EncodeCase> cases = {
        {"int32", Setting<int32_t>(7), PrefValue(int32_t{7})},
        {"negative int32", Setting<int32_t>(-2147483647 - 1), PrefValue(int32_t{-2147483647 - 1})},
        {"bool true", Setting(true), PrefValue(int32_t{1})},
        {"bool false", Setting(false), PrefValue(int32_t{0})},
        {"float", Setting(1.25f), PrefValue(1.25f)},
        {"string", Setting(std::string("héllo 世界")), PrefValue(std::string("héllo 世界"))},
        {"empty string", Setting(std::string()), PrefValue(std::string())},
        {"int64", Setting<int64_t>(9007199254740993), PrefValue(std::string("9007199254740993"))},
        {"negative int64", Setting<int64_t>(-42), PrefValue(std::string("-42"))},
        {"int64 minimum", Setting(std::numeric_limits<int64_t>::min()),
         PrefValue(std::string("-9223372036854775808"))},
        {"double", Setting(0.1), PrefValue(std::string("0.1"))},
        {"negative double", Setting(-2.5), PrefValue(std::string("-2.5"))},
        {"whole double", Setting(3.0), PrefValue(std::string("3"))},
        {"large double", Setting(1e20), PrefValue(std::string("1e+20"))},
        {"map of int", Setting(std::map<int32_t, int32_t>{{1, 3}, {2, 2}}),
         PrefValue(std::string(R"({"1":3,"2":2})"))},
        {"map of int, single", Setting(std::map<int32_t, int32_t>{{1, 3}}),
         PrefValue(std::string(R"({"1":3})"))},
        {"map of int, keys in number order", Setting(std::map<int32_t, int32_t>{{10, 1}, {-2, 3}}),
         PrefValue(std::string(R"({"-2":3,"10":1})"))},
        {"empty map", Setting(std::map<int32_t, int32_t>{}), PrefValue(std::string("{}"))},
        {"map of enum", Setting(std::map<Item, int32_t>{{Item::Track, 4}}),
         PrefValue(std::string(R"({"Track":4})"))},
        {"map of enum without a name",
         Setting(std::map<Item, int32_t>{{Item::Money, 1}, {static_cast<Item>(7), 2}}),
         PrefValue(std::string(R"({"Money":1,"7":2})"))},
        {"list", Setting(std::vector<int32_t>{5, 9}), PrefValue(std::string("[5,9]"))},
        {"empty list", Setting(std::vector<int32_t>{}), PrefValue(std::string("[]"))},
        {"absent list", Setting(std::optional<std::vector<int32_t>>{}), PrefValue(std::string("null"))},
        {"list of floats", Setting(std::vector<float>{0.1f, 2.0f}), PrefValue(std::string("[0.1,2.0]"))},
        {"list of texts", Setting(std::vector<std::string>{"a\"b", "c"}),
         PrefValue(std::string(R"(["a\"b","c"])"))},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has its own key, so a setter that writes nothing shows up as a missing entry
        // and not as a leftover from the case before.
        const std::string key = std::string("Case.") + c.label;
        c.set(key);
        const PrefValue* stored = Stored(key);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, c.expected);
    }
}

// All three setters ignore an empty key. They also leave no flush scheduled, since nothing was
// changed.
TEST_F(EncodingTest, AnEmptyKeyStoresNothing) {
    PlayerPrefsOperator::Set("", 5);
    PlayerPrefsOperator::SetObject("", std::vector<int32_t>{1});
    PlayerPrefsOperator::SetString("", "x");
    EXPECT_TRUE(store().Entries().empty());
    EXPECT_FALSE(PlayerPrefsOperator::IsSaveWaiting());
}

// Set stores the integer 5 as an integer entry and a string as it is; SetObject turns the same
// values into the JSON texts "5" and "\"a\"", the latter with its quotes.
TEST_F(EncodingTest, SetObjectAlwaysWritesJson) {
    PlayerPrefsOperator::SetObject("obj.int", 5);
    PlayerPrefsOperator::SetObject("obj.text", std::string("a"));
    PlayerPrefsOperator::SetObject("obj.list", std::vector<int32_t>{5, 9});
    EXPECT_EQ(*Stored("obj.int"), PrefValue(std::string("5")));
    EXPECT_EQ(*Stored("obj.text"), PrefValue(std::string("\"a\"")));
    EXPECT_EQ(*Stored("obj.list"), PrefValue(std::string("[5,9]")));
}

// Decoding: the entry written straight into the store, then read as the field's type.
template <class T>
struct DecodeCase {
    const char* label;
    std::optional<PrefValue> entry;  // empty: the key is absent
    std::optional<T> expected;       // empty: no value
};

// Puts each entry into the store directly, past the encoder, so that forms the game would not
// write itself can be read too. Get returns an optional, so a case can tell "no value" from a
// zero.
template <class T>
void CheckDecoding(platform::PrefsStore& store, const std::vector<DecodeCase<T>>& cases) {
    for (const DecodeCase<T>& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string key = std::string("Decode.") + c.label;
        // Without an entry nothing is written, and Get meets a key that does not exist.
        if (c.entry) store.Set(key, *c.entry);
        EXPECT_EQ(PlayerPrefsOperator::Get<T>(key), c.expected);
    }
}

PrefValue Text(const char* s) {
    return PrefValue(std::string(s));
}

// A scalar read gives a value in each of these cases: an absent key, another kind of entry or
// unusable text yields zero, false or an empty string, not an empty optional.
TEST_F(EncodingTest, ScalarsReadTheirOwnKindAndZeroForAnyOther) {
    // Kinds are not converted into each other: the text "12" and the float 3.0 both read as 0.
    CheckDecoding<int32_t>(store(), {
                                        {"int", PrefValue(int32_t{12}), 12},
                                        {"int from text", Text("12"), 0},
                                        {"int from float", PrefValue(3.0f), 0},
                                        {"int absent", std::nullopt, 0},
                                    });
    // Only the integer 1 is true. Other non-zero integers such as 2 and -1 read as false, unlike a
    // C++ conversion to bool.
    CheckDecoding<bool>(store(), {
                                     {"bool 1", PrefValue(int32_t{1}), true},
                                     {"bool 0", PrefValue(int32_t{0}), false},
                                     {"bool 2", PrefValue(int32_t{2}), false},
                                     {"bool -1", PrefValue(int32_t{-1}), false},
                                     {"bool from text", Text("1"), false},
                                 });
    CheckDecoding<float>(store(), {
                                      {"float", PrefValue(2.5f), 2.5f},
                                      {"float from int", PrefValue(int32_t{2}), 0.0f},
                                  });
    CheckDecoding<std::string>(store(), {
                                            {"text", Text("as is "), std::string("as is ")},
                                            {"empty text", Text(""), std::string()},
                                            {"text from int", PrefValue(int32_t{4}), std::string()},
                                        });
    // The whole text must be one integer in range, apart from spaces around it and a leading plus
    // sign. "4x" and "4.5" therefore give 0 and not 4, and twenty nines give 0 and not the largest
    // int64. An int32 entry is refused as well, because this type is kept as text.
    CheckDecoding<int64_t>(store(), {
                                        {"int64", Text("-9007199254740993"), -9007199254740993},
                                        {"int64 with spaces and sign", Text(" +42 "), 42},
                                        {"int64 empty", Text(""), 0},
                                        {"int64 junk", Text("4x"), 0},
                                        {"int64 fraction", Text("4.5"), 0},
                                        {"int64 overflow", Text("99999999999999999999"), 0},
                                        {"int64 from int entry", PrefValue(int32_t{5}), 0},
                                    });
    // The decimal sign is a point: "1,5" gives 0.0, neither 1.0 nor 1.5. Hexadecimal is refused,
    // so "0x10" is not 16, and a float entry is not widened to double.
    CheckDecoding<double>(store(), {
                                       {"double", Text("0.1"), 0.1},
                                       {"double exponent", Text("1e+20"), 1e20},
                                       {"double negative", Text("-2.5"), -2.5},
                                       {"double comma", Text("1,5"), 0.0},
                                       {"double junk", Text("abc"), 0.0},
                                       {"double hexadecimal", Text("0x10"), 0.0},
                                       {"double from float entry", PrefValue(1.5f), 0.0},
                                   });
}

// The stored text must carry enough digits to give back the very same double, so the comparison is
// exact. The values include the largest double and the smallest one above zero, where rounding or
// range handling would show first.
TEST_F(EncodingTest, DoubleTextReadsBackExactly) {
    for (double d : {0.1, 1.0 / 3.0, -1e-300, 123456789.125, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min()}) {
        PlayerPrefsOperator::Set("d", d);
        EXPECT_EQ(PlayerPrefsOperator::Get<double>("d"), d);
    }
    PlayerPrefsOperator::Set("d", std::numeric_limits<double>::infinity());
    // On their own, non-finite doubles are stored as words and survive the round trip; within a
    // JSON array they would be printed as null.
    EXPECT_EQ(*Stored("d"), Text("Infinity"));
    EXPECT_EQ(PlayerPrefsOperator::Get<double>("d"), std::numeric_limits<double>::infinity());
    PlayerPrefsOperator::Set("d", std::nan(""));
    EXPECT_EQ(*Stored("d"), Text("NaN"));
    // NaN is not equal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(*PlayerPrefsOperator::Get<double>("d")));
}

// Unlike scalars, structured fields give an empty optional when the text cannot be used, so a
// caller can tell this from a stored empty map or list. One bad key or value refuses the whole
// field; the good entries are not kept.
TEST_F(EncodingTest, JsonFieldsGiveNoValueForEmptyOrUnusableText) {
    using Stars = std::map<int32_t, int32_t>;
    // 4294967296 is 2^32, which would become 0 if it were cut down to 32 bits, so it is refused.
    // The quoted "3" is refused as well: text is not converted to a number inside JSON.
    CheckDecoding<Stars>(store(), {
                                      {"map", Text(R"({"1":3,"2":2})"), Stars{{1, 3}, {2, 2}}},
                                      {"map with spaces", Text(R"( { "12" : 1 } )"), Stars{{12, 1}}},
                                      {"map empty text", Text(""), std::nullopt},
                                      {"map null", Text("null"), std::nullopt},
                                      {"map from array", Text("[1,2]"), std::nullopt},
                                      {"map truncated", Text(R"({"1":3)"), std::nullopt},
                                      {"map key not a number", Text(R"({"one":3})"), std::nullopt},
                                      {"map value not a number", Text(R"({"1":"3"})"), std::nullopt},
                                      {"map value too large", Text(R"({"1":4294967296})"), std::nullopt},
                                      {"map from int entry", PrefValue(int32_t{3}), std::nullopt},
                                      {"map two documents", Text("{} {}"), std::nullopt},
                                  });
    using Uses = std::map<Item, int32_t>;
    // Keys are accepted by name or by number, so "3" reads as Item::Track. The number 7 has no
    // name but is kept, which matches the encoder writing such keys as numbers. An unknown name
    // has no number to fall back on and refuses the map.
    CheckDecoding<Uses>(store(), {
                                     {"enum map by name", Text(R"({"Track":4})"), Uses{{Item::Track, 4}}},
                                     {"enum map by number", Text(R"({"3":4,"7":1})"),
                                      Uses{{Item::Track, 4}, {static_cast<Item>(7), 1}}},
                                     {"enum map unknown name", Text(R"({"Gems":1})"), std::nullopt},
                                 });
    using List = std::vector<int32_t>;
    // A number with a fraction part is accepted if it is whole, so 5.0 reads as 5 while 5.5 is
    // refused and not rounded. The 100000 open brackets must end in a refusal too, however deep
    // the nesting goes.
    CheckDecoding<List>(store(),
                        {
                            {"list", Text("[5,9]"), List{5, 9}},
                            {"list of whole doubles", Text("[5.0]"), List{5}},
                            {"list with a fraction", Text("[5.5]"), std::nullopt},
                            {"list null", Text("null"), std::nullopt},
                            {"list from object", Text("{}"), std::nullopt},
                            {"list deeply nested", Text(std::string(100000, '[').c_str()), std::nullopt},
                        });
    // Two optionals are nested here: the outer one says whether the text could be read, the inner
    // one whether there is a list. For "null" the outer one is set and the inner one empty,
    // whereas a plain list gives no value for the same text.
    CheckDecoding<std::optional<List>>(store(),
                                       {
                                           {"optional list null", Text("null"), std::optional<List>()},
                                           {"optional list", Text("[1]"), std::optional<List>(List{1})},
                                       });
}

}  // namespace
}  // namespace quillo::test
