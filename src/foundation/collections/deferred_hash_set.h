#pragma once

#include <unordered_set>
#include <vector>

#include "foundation/collections/reference_count.h"

namespace Kelvane {

/// A set, kept in the order added, that may change while it is walked. While held, additions and removals wait until
/// the last holder lets go, and every query answers at once for what it will hold. Main thread only.
template <class T>
class DeferredHashSet final : public Detail::DeferredCollection<T> {
public:
    using Walk = DeferredWalk<DeferredHashSet, T>;

    /// True when it was not there before.
    bool Add(const T& item) {
        bool added;
        if (stored.Contains(item)) {
            added = itemsToRemove.erase(item) > 0;
        } else {
            added = itemsToAdd.Add(item);
        }
        Refresh();
        return added;
    }

    /// True when it was there.
    bool Remove(const T& item) {
        bool removed;
        if (stored.Contains(item)) {
            removed = itemsToRemove.insert(item).second;
        } else {
            removed = itemsToAdd.Remove(item);
        }
        Refresh();
        return removed;
    }

    bool Contains(const T& item) const {
        return stored.Contains(item) ? !itemsToRemove.contains(item) : itemsToAdd.Contains(item);
    }
    std::int32_t Count() const {
        return static_cast<std::int32_t>(stored.size() + itemsToAdd.size() - itemsToRemove.size());
    }

    void Clear() {
        holders.ThrowIfHeldOnClear();
        stored.Clear();
        itemsToAdd.Clear();
        itemsToRemove.clear();
    }

    /// Pending additions first, then what is stored and stays.
    Walk Enumerate() {
        this->Acquire();
        std::vector<T>& snapshot = holders.SnapshotForWalk();
        for (const auto& [item, unused] : itemsToAdd) snapshot.push_back(item);
        for (const auto& [item, unused] : stored) {
            if (!itemsToRemove.contains(item)) snapshot.push_back(item);
        }
        return Walk(*this, snapshot);
    }
    bool WalkContains(const T& item) const { return Contains(item); }

private:
    using Base = Detail::DeferredCollection<T>;
    using Base::holders;
    using Base::Refresh;

    struct Present {};

    class Items {
    public:
        bool Contains(const T& item) const { return map.Contains(item); }
        bool Add(const T& item) {
            if (map.Contains(item)) return false;
            map.Add(item, {});
            return true;
        }
        bool Remove(const T& item) { return map.Remove(item); }
        void Clear() { map.Clear(); }
        std::size_t size() const { return map.size(); }
        bool empty() const { return map.empty(); }
        auto begin() const { return map.begin(); }
        auto end() const { return map.end(); }

    private:
        OrderedMap<T, Present> map;
    };

    void ApplyPending() override {
        while (!itemsToRemove.empty()) {
            const auto first = itemsToRemove.begin();
            stored.Remove(*first);
            itemsToRemove.erase(first);
        }
        while (!itemsToAdd.empty()) {
            const T item = itemsToAdd.begin()->first;
            stored.Add(item);
            itemsToAdd.Remove(item);
        }
    }

    Items stored, itemsToAdd;
    std::unordered_set<T> itemsToRemove;
};

}  // namespace Kelvane
