#pragma once
// The public face of a record's list field: reads go to the record's list; Add and Remove can save the
// whole field through the saver the record wired in.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace quillo {

template <class T>
class DBList {
public:
    using List = std::vector<T>;

    void Init(std::function<List&()> get, std::function<void()> save) {
        _funcGet = std::move(get);
        _funcSave = std::move(save);
    }

    size_t Count() const { return _funcGet().size(); }
    // std::out_of_range outside 0 .. Count() - 1.
    const T& operator[](size_t index) const { return _funcGet().at(index); }
    bool Contains(const T& item) const {
        const List& list = _funcGet();
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    void Add(T item, bool save) {
        _funcGet().push_back(std::move(item));
        if (save && _funcSave) _funcSave();
    }
    // Removes the first equal element (nothing when there is none); saves when asked either way.
    void Remove(const T& item, bool save) {
        List& list = _funcGet();
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
        if (save && _funcSave) _funcSave();
    }

private:
    std::function<List&()> _funcGet;
    std::function<void()> _funcSave;
};

}  // namespace quillo
