#pragma once
// The outcome of reading a data file: the value, or one line saying what is wrong with the file.

#include <optional>
#include <string>
#include <utility>

namespace quillo {

template <class T>
class LoadResult {
public:
    static LoadResult Success(T value) {
        LoadResult result;
        result._value.emplace(std::move(value));
        return result;
    }
    static LoadResult Failure(std::string error) {  // NOLINT(performance-unnecessary-value-param): moved
        LoadResult result;
        result._error = std::move(error);
        return result;
    }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    T& value() { return *_value; }
    const T& value() const { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }

    // Empty when ok().
    const std::string& error() const { return _error; }

private:
    LoadResult() = default;
    std::optional<T> _value;
    std::string _error;
};

}  // namespace quillo
