#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "foundation/collections/reference_count.h"

namespace Kelvane {

/// An ordered list, duplicates allowed, that may change while it is walked. While held, changes queue in call order
/// and are applied when the last holder lets go; `Contains` and `Count` answer at once for what it will hold. Items
/// must be hashable. Main thread only.
template <class T>
class DeferredList final : public Detail::DeferredCollection<T> {
public:
    /// Where an item belongs in a list: an index, or the length or more to append it.
    using InsertionCalculationDelegate = std::function<std::int32_t(const std::vector<T>& list, const T& item)>;
    using Walk = DeferredWalk<DeferredList, T>;

    void Add(T item) {
        CountOccurrence(item);
        operations.push_back({std::move(item), nullptr});
        Refresh();
    }

    /// Inserts where `insertion` says when the change is applied, against the stored items of that moment.
    void Insert(T item, InsertionCalculationDelegate insertion) {
        CountOccurrence(item);
        operations.push_back({std::move(item), std::move(insertion)});
        Refresh();
    }

    /// At once; refused while held.
    void Insert(std::int32_t index, T item) {
        if (holders.count != 0) {
            throw InvalidOperationError("Cannot insert an item when the list has already been acquired elsewhere.");
        }
        if (index < 0 || index > std::ssize(items)) throw OutOfRangeError("Index was out of range");
        CountOccurrence(item);
        items.insert(items.begin() + index, std::move(item));
    }

    /// Drops one occurrence; true while others remain. An item with none throws and nothing changes.
    bool Remove(const T& item) {
        const std::int32_t remaining = DropOccurrence(item);
        operations.push_back({item, nullptr, true});
        Refresh();
        return remaining > 0;
    }

    bool Contains(const T& item) const { return occurrences.contains(item); }
    std::int32_t Count() const { return count; }

    void Clear() {
        holders.ThrowIfHeldOnClear();
        items.clear();
        operations.clear();
        occurrences.clear();
        count = 0;
    }

    /// Stable-sorts what is stored, for items whose order can change while they sit in the list. Refused while held.
    template <class Compare>
    void SortStored(Compare less) {
        if (holders.count != 0) {
            throw InvalidOperationError("Cannot sort a deferred list whilst it is being referenced.");
        }
        std::stable_sort(items.begin(), items.end(), less);
    }

    /// What has been applied, which is what insertions are calculated against.
    const std::vector<T>& Stored() const { return items; }

    /// A walk of the logical content as it is now.
    Walk Enumerate() {
        this->Acquire();
        std::vector<T>& snapshot = holders.SnapshotForWalk();
        snapshot.assign(items.begin(), items.end());
        for (const Operation& operation : operations) operation.Apply(snapshot);
        return Walk(*this, snapshot);
    }
    bool WalkContains(const T& item) const { return Contains(item); }

private:
    using Base = Detail::DeferredCollection<T>;
    using Base::holders;
    using Base::Refresh;

    struct Operation {
        T item;
        InsertionCalculationDelegate insertion;
        bool removal = false;

        void Apply(std::vector<T>& list) const {
            if (removal) {
                const auto found = std::find(list.begin(), list.end(), item);
                if (found != list.end()) list.erase(found);
                return;
            }
            const std::int32_t length = static_cast<std::int32_t>(list.size());
            const std::int32_t index = insertion ? insertion(list, item) : length;
            if (index >= 0 && index < length) {
                list.insert(list.begin() + index, item);
            } else {
                list.push_back(item);
            }
        }
    };

    void CountOccurrence(const T& item) {
        ++occurrences[item];
        ++count;
    }

    std::int32_t DropOccurrence(const T& item) {
        const auto found = occurrences.find(item);
        if (found == occurrences.end()) {
            throw InvalidOperationError("ReleaseReferenceCount() is call more times than AcquireReferenceCount().");
        }
        --count;
        if (--found->second > 0) return found->second;
        occurrences.erase(found);
        return 0;
    }

    void ApplyPending() override {
        // One at a time, so that what throws leaves the rest queued.
        while (!operations.empty()) {
            operations.front().Apply(items);
            operations.erase(operations.begin());
        }
    }

    std::vector<T> items;
    std::vector<Operation> operations;
    std::unordered_map<T, std::int32_t> occurrences;
    std::int32_t count = 0;
};

}  // namespace Kelvane
