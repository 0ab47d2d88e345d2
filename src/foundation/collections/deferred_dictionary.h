#pragma once

#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/collections/reference_count.h"

namespace Kelvane {

/// A map, kept in the order added, that may change while it is walked. While held, additions and removals wait until
/// the last holder lets go, and every query answers at once for what it will hold. Its keys and values are walked
/// through `Keys` and `Values`, which capture the entries when made and skip keys that have gone by the time they are
/// reached. Main thread only.
template <class Key, class Value>
class DeferredDictionary final : public Detail::DeferredCollection<Key> {
public:
    /// Throws `ArgumentError` when the key is present.
    void Add(const Key& key, Value value) {
        if (Value* storedValue = stored.Find(key)) {
            if (!keysToRemove.contains(key)) ThrowPresent(key);
            // The removal is withdrawn and the key takes the new value at once.
            keysToRemove.erase(key);
            *storedValue = std::move(value);
        } else {
            if (valuesToAddByKey.Contains(key)) ThrowPresent(key);
            valuesToAddByKey.Add(key, std::move(value));
        }
        Refresh();
    }

    /// True when the key was there.
    bool Remove(const Key& key) {
        if (stored.Contains(key)) {
            if (!keysToRemove.insert(key).second) return false;
        } else if (!valuesToAddByKey.Remove(key)) {
            return false;
        }
        Refresh();
        return true;
    }

    bool ContainsKey(const Key& key) const {
        return stored.Contains(key) ? !keysToRemove.contains(key) : valuesToAddByKey.Contains(key);
    }

    /// The logical value, or null.
    const Value* TryGetValue(const Key& key) const {
        if (const Value* storedValue = stored.Find(key)) return keysToRemove.contains(key) ? nullptr : storedValue;
        return valuesToAddByKey.Find(key);
    }
    Value* TryGetValue(const Key& key) { return const_cast<Value*>(std::as_const(*this).TryGetValue(key)); }

    /// Throws `KeyNotFoundError` when the key is absent.
    const Value& At(const Key& key) const {
        const Value* found = TryGetValue(key);
        if (!found) throw KeyNotFoundError("Cannot find key " + Detail::TextOf(key));
        return *found;
    }

    /// Adds the entry or gives the key a new value.
    void Set(const Key& key, Value value) {
        if (ContainsKey(key)) Remove(key);
        Add(key, std::move(value));
    }

    std::int32_t Count() const {
        return static_cast<std::int32_t>(stored.size() + valuesToAddByKey.size() - keysToRemove.size());
    }

    void Clear() {
        holders.ThrowIfHeldOnClear();
        stored.Clear();
        valuesToAddByKey.Clear();
        keysToRemove.clear();
    }

    /// A walk over the keys: pending additions first, then the stored ones. It holds the dictionary while it lasts.
    class KeyWalk {
    public:
        KeyWalk(DeferredDictionary& dictionary, std::vector<Key> keys)
            : keys(std::move(keys)), walk(dictionary, this->keys) {}
        KeyWalk(const KeyWalk&) = delete;
        KeyWalk& operator=(const KeyWalk&) = delete;

        auto begin() { return walk.begin(); }
        auto end() const { return walk.end(); }
        void End() { walk.End(); }

    private:
        std::vector<Key> keys;
        DeferredWalk<DeferredDictionary, Key> walk;
    };

    KeyWalk Keys() {
        this->Acquire();
        return KeyWalk(*this, PossibleKeys());
    }

    /// The logical values, in the order of `Keys`.
    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const auto& [key, value] : valuesToAddByKey) values.push_back(value);
        for (const auto& [key, value] : stored) {
            if (!keysToRemove.contains(key)) values.push_back(value);
        }
        return values;
    }

    bool ContainsValue(const Value& value) const {
        for (const auto& [key, present] : valuesToAddByKey) {
            if (present == value) return true;
        }
        for (const auto& [key, present] : stored) {
            if (present == value && !keysToRemove.contains(key)) return true;
        }
        return false;
    }

    bool WalkContains(const Key& key) const { return ContainsKey(key); }

private:
    using Base = Detail::DeferredCollection<Key>;
    using Base::holders;
    using Base::Refresh;

    [[noreturn]] static void ThrowPresent(const Key& key) {
        throw ArgumentError("The key '" + Detail::TextOf(key) + "' already exists in this dictionary.");
    }

    std::vector<Key> PossibleKeys() const {
        std::vector<Key> keys;
        keys.reserve(stored.size() + valuesToAddByKey.size());
        for (const auto& entry : valuesToAddByKey) keys.push_back(entry.first);
        for (const auto& entry : stored) keys.push_back(entry.first);
        return keys;
    }

    void ApplyPending() override {
        while (!keysToRemove.empty()) {
            const auto first = keysToRemove.begin();
            stored.Remove(*first);
            keysToRemove.erase(first);
        }
        while (!valuesToAddByKey.empty()) {
            auto& [key, value] = *valuesToAddByKey.begin();
            const Key added = key;
            stored.Add(added, std::move(value));
            valuesToAddByKey.Remove(added);
        }
    }

    OrderedMap<Key, Value> stored, valuesToAddByKey;
    std::unordered_set<Key> keysToRemove;
};

}  // namespace Kelvane
