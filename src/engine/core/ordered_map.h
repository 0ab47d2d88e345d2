#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/errors.h"

namespace Engine {

/// `std::hash`, except that text keys can be looked up by `string_view` without a copy.
template <class Key>
struct Hash : std::hash<Key> {};

template <>
struct Hash<std::string> : std::hash<std::string_view> {
    using is_transparent = void;
};

/// For maps whose order is never seen.
template <class Key, class Value>
using HashMap = std::unordered_map<Key, Value, Hash<Key>, std::equal_to<>>;

namespace Detail {

[[noreturn]] void ThrowDuplicateKey(std::string_view key);
[[noreturn]] void ThrowKeyNotFound(std::string_view key);

template <class Key>
std::string_view KeyText(const Key& key) {
    if constexpr (std::is_convertible_v<const Key&, std::string_view>) return key;
    return {};
}

}  // namespace Detail

/// A map that iterates in insertion order. Look-ups are constant time, removal is linear, and, as with a vector,
/// adding or removing invalidates references.
template <class Key, class Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    /// Throws `DuplicateKeyError` when the key is present.
    Value& Add(Key key, Value value) {
        if (!positions.try_emplace(key, entries.size()).second) Detail::ThrowDuplicateKey(Detail::KeyText(key));
        return entries.emplace_back(std::move(key), std::move(value)).second;
    }

    /// Adds the entry, or replaces its value in place.
    Value& Set(Key key, Value value) {
        if (Value* found = Find(key)) return *found = std::move(value);
        return Add(std::move(key), std::move(value));
    }

    Value& GetOrAdd(const Key& key) {
        Value* found = Find(key);
        return found ? *found : Add(key, Value());
    }

    template <class Lookup = Key>
    const Value* Find(const Lookup& key) const {
        const auto found = positions.find(key);
        return found == positions.end() ? nullptr : &entries[found->second].second;
    }

    template <class Lookup = Key>
    Value* Find(const Lookup& key) {
        return const_cast<Value*>(std::as_const(*this).Find(key));
    }

    /// Throws `KeyNotFoundError` when the key is absent.
    template <class Lookup = Key>
    const Value& At(const Lookup& key) const {
        const Value* found = Find(key);
        if (!found) Detail::ThrowKeyNotFound(Detail::KeyText(key));
        return *found;
    }

    template <class Lookup = Key>
    Value& At(const Lookup& key) {
        return const_cast<Value&>(std::as_const(*this).At(key));
    }

    template <class Lookup = Key>
    bool Contains(const Lookup& key) const {
        return Find(key) != nullptr;
    }

    template <class Lookup = Key>
    bool Remove(const Lookup& key) {
        const auto found = positions.find(key);
        if (found == positions.end()) return false;
        const std::size_t position = found->second;
        positions.erase(found);
        // The value dies last, when the map is whole again, in case its destructor looks at the map.
        [[maybe_unused]] const Entry removed = std::move(entries[position]);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& entry : positions) entry.second -= entry.second > position;
        return true;
    }

    void Clear() {
        positions.clear();
        std::exchange(entries, {});
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
    HashMap<Key, std::size_t> positions;
};

/// A set that iterates in insertion order, for the small sets the game keeps: every operation is linear.
template <class Item>
class OrderedSet {
public:
    /// False when it was already there.
    bool Add(Item item) {
        if (Contains(item)) return false;
        items.push_back(std::move(item));
        return true;
    }

    template <class Lookup = Item>
    bool Contains(const Lookup& item) const {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    template <class Lookup = Item>
    bool Remove(const Lookup& item) {
        const auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end()) return false;
        [[maybe_unused]] const Item removed = std::move(*found);
        items.erase(found);
        return true;
    }

    void Clear() { std::exchange(items, {}); }

    const std::vector<Item>& Items() const { return items; }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<Item> items;
};

/// Checked indexing by a signed index; throws `OutOfRangeError`.
template <class List>
decltype(auto) At(List& list, std::ptrdiff_t index) {
    if (index < 0 || index >= std::ssize(list)) throw OutOfRangeError("Index was out of range");
    return list[static_cast<std::size_t>(index)];
}

}  // namespace Engine
