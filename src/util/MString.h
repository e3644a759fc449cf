#pragma once
// The shared string builder. One instance per game context, with a buffer that keeps its capacity
// (512 to start), so building short texts does not allocate once it has grown. It is shared: finish a
// text (convert it to std::string) before anyone starts the next one.
//
//   std::string key = MString::I() + "Update" + '.' + field;

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillo {

namespace detail {
void AppendFloat(std::string& out, double value, bool single);
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    std::string_view(EnumName(e));
};
}  // namespace detail

class MString {
public:
    static constexpr size_t kInitialCapacity = 512;

    MString() { _buffer.reserve(kInitialCapacity); }

    // The context's instance, emptied.
    static MString& I();

    MString& Clear() {
        _buffer.clear();
        return *this;
    }
    // Empties the buffer, then appends value.
    template <class T>
    MString& Join(const T& value) {
        Clear();
        return Append(value);
    }

    // Booleans as "true"/"false", numbers in their shortest decimal form (signed and unsigned char as
    // numbers, char as a character), enumerations by their EnumName(e) when one is found by
    // argument-dependent lookup, otherwise by their value.
    MString& Append(bool value) {
        _buffer.append(value ? "true" : "false");
        return *this;
    }
    MString& Append(char value) {
        _buffer.push_back(value);
        return *this;
    }
    MString& Append(const char* value) {
        if (value) _buffer.append(value);
        return *this;
    }
    MString& Append(std::string_view value) {
        _buffer.append(value);
        return *this;
    }
    MString& Append(const std::string& value) {
        _buffer.append(value);
        return *this;
    }
    MString& Append(const MString& other) {
        _buffer.append(other._buffer);
        return *this;
    }
    template <class T>
    requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) MString& Append(T value) {
        if constexpr (sizeof(T) == 1)
            _buffer.append(std::to_string(static_cast<int>(value)));
        else
            _buffer.append(std::to_string(value));
        return *this;
    }
    template <std::floating_point T>
    MString& Append(T value) {
        detail::AppendFloat(_buffer, static_cast<double>(value), std::is_same_v<T, float>);
        return *this;
    }
    template <class E>
    requires std::is_enum_v<E> MString& Append(E value) {
        if constexpr (detail::NamedEnum<E>)
            _buffer.append(std::string_view(EnumName(value)));
        else
            Append(static_cast<std::underlying_type_t<E>>(value));
        return *this;
    }

    template <class T>
    MString& operator+(const T& value) {
        return Append(value);
    }

    // The emptied buffer itself.
    std::string& Builder() {
        _buffer.clear();
        return _buffer;
    }
    std::string_view View() const { return _buffer; }
    std::string ToString() const { return _buffer; }
    operator std::string() const { return _buffer; }  // NOLINT: converts like the text it holds
    size_t Capacity() const { return _buffer.capacity(); }

private:
    std::string _buffer;
};

struct MStringExtend {
    // Starts a chain on the shared builder: MStringExtend::Join(level) + "_" + star.
    template <class T>
    static MString& Join(const T& value) {
        return MString::I().Join(value);
    }
};

struct StringExtend {
    // a followed by b, built in a shared buffer of its own (not the MString one).
    static std::string Append(std::string_view a, std::string_view b);
};

}  // namespace quillo
