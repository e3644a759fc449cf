#pragma once
// How a value of each C++ type becomes a preference entry and back.
//
//   int32_t      integer entry                        | the integer entry, 0 when it holds another kind
//   bool         integer entry, 1 or 0                | the integer entry; true only when it equals 1
//   float        float entry                          | the float entry, 0 when it holds another kind
//   std::string  text entry, as is                    | the text entry as is ("" for another kind)
//   int64_t      text entry, decimal digits           | the text parsed as a decimal integer, 0 on failure
//   double       text entry, invariant decimal text   | the text parsed as a decimal number, 0 on failure
//   other types  text entry, JSON (JsonCodec<T>)      | an empty text gives no value; other text is parsed
//                                                     | as JSON into the type; unusable text gives no value
//
// JSON forms: a map of numbers or enumerations to values is an object whose member names are the keys
// as text (see KeyText), {"1":3} or {"Track":4}; a list is an array, [5,9]; an empty optional is null.
// Other types get a JSON form by specialising JsonCodec<T> with ToJson and FromJson.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "datacenter/EnumText.h"
#include "datacenter/JsonNode.h"
#include "platform/prefs/PrefsStore.h"

namespace quillo {

using platform::PrefValue;

// The invariant decimal text of a double: the shortest text that reads back as the same value, with a
// dot as separator ("0.1", "-2.5", "1e+20"); "NaN", "Infinity", "-Infinity".
std::string DoubleText(double value);
// Reads what DoubleText writes, and any decimal number with optional sign, fraction and exponent.
std::optional<double> ParseDouble(std::string_view text);
// The double whose shortest text equals the shortest text of value (0.1f becomes 0.1, not
// 0.100000001490116), so a float in JSON reads as it was written.
double FloatAsShortestDouble(float value);

// ---------------------------------------------------------------------------------------------------
// JSON forms. FromJson returns false (and may leave out half-set) when the node does not fit the type.

template <class T>
struct JsonCodec;  // no JSON form unless specialised

template <>
struct JsonCodec<bool> {
    static JsonNode ToJson(bool v) { return JsonNode::Bool(v); }
    static bool FromJson(const JsonNode& n, bool& out) {
        if (n.kind() != JsonNode::Kind::Bool) return false;
        out = n.boolValue();
        return true;
    }
};

template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)struct JsonCodec<T> {
    static JsonNode ToJson(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
            if (v > static_cast<T>(INT64_MAX)) return JsonNode::Double(static_cast<double>(v));
        }
        return JsonNode::Int(static_cast<int64_t>(v));
    }
    static bool FromJson(const JsonNode& n, T& out) {
        int64_t wide = 0;
        if (n.kind() == JsonNode::Kind::Int) {
            wide = n.intValue();
        } else if (n.kind() == JsonNode::Kind::Double) {
            const double d = n.doubleValue();
            if (!(d >= -9.2e18 && d <= 9.2e18) || static_cast<double>(static_cast<int64_t>(d)) != d)
                return false;
            wide = static_cast<int64_t>(d);
        } else {
            return false;
        }
        if constexpr (std::is_signed_v<T>) {
            if (wide < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                wide > static_cast<int64_t>(std::numeric_limits<T>::max())) {
                return false;
            }
        } else {
            if (wide < 0 ||
                static_cast<uint64_t>(wide) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                return false;
            }
        }
        out = static_cast<T>(wide);
        return true;
    }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static JsonNode ToJson(T v) {
        if constexpr (std::is_same_v<T, float>) return JsonNode::Double(FloatAsShortestDouble(v));
        return JsonNode::Double(static_cast<double>(v));
    }
    static bool FromJson(const JsonNode& n, T& out) {
        if (n.kind() == JsonNode::Kind::Int) {
            out = static_cast<T>(n.intValue());
        } else if (n.kind() == JsonNode::Kind::Double) {
            // A number the type cannot hold does not fit, as for integers: read as infinity, it would
            // be written back as null and the whole value lost on the next read.
            const double d = n.doubleValue();
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(d);
        } else {
            return false;
        }
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static JsonNode ToJson(const std::string& v) { return JsonNode::String(v); }
    static bool FromJson(const JsonNode& n, std::string& out) {
        if (n.kind() != JsonNode::Kind::String) return false;
        out = n.stringValue();
        return true;
    }
};

// An enumeration value is its number; on reading, a member name is accepted too.
template <class E>
requires std::is_enum_v<E>
struct JsonCodec<E> {
    using U = std::underlying_type_t<E>;
    static JsonNode ToJson(E v) { return JsonCodec<U>::ToJson(static_cast<U>(v)); }
    static bool FromJson(const JsonNode& n, E& out) {
        if (n.kind() == JsonNode::Kind::String) {
            auto member = EnumFromMemberName<E>(n.stringValue());
            if (!member) return false;
            out = *member;
            return true;
        }
        U number{};
        if (!JsonCodec<U>::FromJson(n, number)) return false;
        out = static_cast<E>(number);
        return true;
    }
};

template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    static JsonNode ToJson(const std::vector<T, A>& v) {
        JsonNode array = JsonNode::Array();
        for (const T& item : v)
            array.Push(JsonCodec<T>::ToJson(item));
        return array;
    }
    static bool FromJson(const JsonNode& n, std::vector<T, A>& out) {
        if (n.kind() != JsonNode::Kind::Array) return false;
        std::vector<T, A> result;
        result.reserve(n.items().size());
        for (const JsonNode& item : n.items()) {
            T value{};
            if (!JsonCodec<T>::FromJson(item, value)) return false;
            result.push_back(std::move(value));
        }
        out = std::move(result);
        return true;
    }
};

template <class K, class V, class C, class A>
struct JsonCodec<std::map<K, V, C, A>> {
    static JsonNode ToJson(const std::map<K, V, C, A>& m) {
        JsonNode object = JsonNode::Object();
        for (const auto& [key, value] : m)
            object.AddMember(KeyText(key), JsonCodec<V>::ToJson(value));
        return object;
    }
    static bool FromJson(const JsonNode& n, std::map<K, V, C, A>& out) {
        if (n.kind() != JsonNode::Kind::Object) return false;
        std::map<K, V, C, A> result;
        for (const JsonNode::Member& member : n.members()) {
            std::optional<K> key = KeyFromText<K>(member.name);
            V value{};
            if (!key || !JsonCodec<V>::FromJson(member.value, value)) return false;
            result.insert_or_assign(std::move(*key), std::move(value));
        }
        out = std::move(result);
        return true;
    }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static JsonNode ToJson(const std::optional<T>& v) {
        return v ? JsonCodec<T>::ToJson(*v) : JsonNode::Null();
    }
    static bool FromJson(const JsonNode& n, std::optional<T>& out) {
        if (n.IsNull()) {
            out.reset();
            return true;
        }
        T value{};
        if (!JsonCodec<T>::FromJson(n, value)) return false;
        out = std::move(value);
        return true;
    }
};

// ---------------------------------------------------------------------------------------------------
// Preference entries. Decode takes the stored entry, or null when the key is absent, and gives the
// value or nothing (only the JSON-encoded types can give nothing).

template <class T>
concept HasJsonCodec = requires(const T& value, const JsonNode& node, T& out) {
    { JsonCodec<T>::ToJson(value) } -> std::same_as<JsonNode>;
    { JsonCodec<T>::FromJson(node, out) } -> std::same_as<bool>;
};

template <class T>
struct ValueCodec {
    static_assert(HasJsonCodec<T>,
                  "this type has no stored form: use one of the listed types or specialise JsonCodec<T> "
                  "(a text literal must be passed as std::string)");
    static PrefValue Encode(const T& v) { return PrefValue(JsonCodec<T>::ToJson(v).Dump()); }
    static std::optional<T> Decode(const PrefValue* entry) {
        const std::string* text = entry ? std::get_if<std::string>(entry) : nullptr;
        if (!text || text->empty()) return std::nullopt;
        std::optional<JsonNode> node = JsonNode::Parse(*text);
        if (!node) return std::nullopt;
        T value{};
        if (!JsonCodec<T>::FromJson(*node, value)) return std::nullopt;
        return value;
    }
};

template <>
struct ValueCodec<int32_t> {
    static PrefValue Encode(int32_t v) { return PrefValue(v); }
    static std::optional<int32_t> Decode(const PrefValue* entry) {
        const int32_t* v = entry ? std::get_if<int32_t>(entry) : nullptr;
        return v ? *v : 0;
    }
};

template <>
struct ValueCodec<bool> {
    static PrefValue Encode(bool v) { return PrefValue(int32_t{v ? 1 : 0}); }
    static std::optional<bool> Decode(const PrefValue* entry) {
        const int32_t* v = entry ? std::get_if<int32_t>(entry) : nullptr;
        return v && *v == 1;
    }
};

template <>
struct ValueCodec<float> {
    static PrefValue Encode(float v) { return PrefValue(v); }
    static std::optional<float> Decode(const PrefValue* entry) {
        const float* v = entry ? std::get_if<float>(entry) : nullptr;
        return v ? *v : 0.0f;
    }
};

template <>
struct ValueCodec<std::string> {
    static PrefValue Encode(const std::string& v) { return PrefValue(v); }
    static std::optional<std::string> Decode(const PrefValue* entry) {
        const std::string* v = entry ? std::get_if<std::string>(entry) : nullptr;
        return v ? *v : std::string();
    }
};

template <>
struct ValueCodec<int64_t> {
    static PrefValue Encode(int64_t v) { return PrefValue(IntegerText(v)); }
    static std::optional<int64_t> Decode(const PrefValue* entry) {
        const std::string* v = entry ? std::get_if<std::string>(entry) : nullptr;
        return v ? ParseInt64(*v).value_or(0) : 0;
    }
};

template <>
struct ValueCodec<double> {
    static PrefValue Encode(double v) { return PrefValue(DoubleText(v)); }
    static std::optional<double> Decode(const PrefValue* entry) {
        const std::string* v = entry ? std::get_if<std::string>(entry) : nullptr;
        return v ? ParseDouble(*v).value_or(0.0) : 0.0;
    }
};

// ---------------------------------------------------------------------------------------------------
// A value of any type, seen through its codec: what the storage and server plants receive.

struct ValueOps {
    const std::type_info* type;
    PrefValue (*encode)(const void* value);
    // Assigns the decoded value to *out; false (and *out untouched) when the entry gives no value.
    bool (*decode)(const PrefValue* entry, void* out);
};

template <class T>
struct ValueOpsOf {
    static PrefValue Encode(const void* value) {
        return ValueCodec<T>::Encode(*static_cast<const T*>(value));
    }
    static bool Decode(const PrefValue* entry, void* out) {
        std::optional<T> value = ValueCodec<T>::Decode(entry);
        if (!value) return false;
        *static_cast<T*>(out) = std::move(*value);
        return true;
    }
    static constexpr ValueOps kOps{&typeid(T), &Encode, &Decode};
};

class ValueRef {
public:
    template <class T>
    static ValueRef Of(const T& value) {
        return ValueRef(&value, &ValueOpsOf<T>::kOps);
    }
    ValueRef(const void* value, const ValueOps* ops) : _value(value), _ops(ops) {}

    PrefValue Encode() const { return _ops->encode(_value); }
    const std::type_info& type() const { return *_ops->type; }
    // The value when it is a T, else null.
    template <class T>
    const T* As() const {
        return *_ops->type == typeid(T) ? static_cast<const T*>(_value) : nullptr;
    }

private:
    const void* _value;
    const ValueOps* _ops;
};

}  // namespace quillo
