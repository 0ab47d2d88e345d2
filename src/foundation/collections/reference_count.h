#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/type_info.h"
#include "foundation/engine_names.h"
#include "foundation/reflection/type_helper.h"

namespace Kelvane {

/// A count of holders. Releasing more often than acquiring throws `InvalidOperationError`.
class IReferenceCount {
public:
    virtual ~IReferenceCount() = default;
    virtual std::int32_t GetReferenceCount() const = 0;
    virtual void Acquire() = 0;
    virtual void Release() = 0;
};

/// A value shared by several users, with the number of them. Its users act when the count returns to 0.
template <class T>
class ReferenceCount final : public IReferenceCount {
public:
    explicit ReferenceCount(T data = T()) : data(std::move(data)) {}

    std::int32_t GetReferenceCount() const override { return count; }
    void Acquire() override { ++count; }
    void Release() override {
        if (count == 0) throw InvalidOperationError("Reference count is already 0, cannot release any more.");
        --count;
    }

    T data;

private:
    std::int32_t count = 0;
};

namespace Detail {

/// Hands the exception being handled, which a destructor may not pass on, to the log.
void ReportReleaseFailure() noexcept;

/// "the key's text form" in the messages of the deferred collections: text as it stands, a number in the invariant
/// form, a class as its full name, and an object by its own `ToString` or else the framework's debug string.
template <class Key>
std::string TextOf(const Key& key) {
    if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_arithmetic_v<Key>) {
        return FormatNumber(key);
    } else if constexpr (std::is_same_v<Key, std::type_index>) {
        return FullNameOf(key);
    } else if constexpr (requires { key.ToString(); }) {
        return key.ToString();
    } else if constexpr (requires { key->ToString(); }) {
        return key ? key->ToString() : std::string("null");
    } else if constexpr (requires {
                             *key;
                             key == nullptr;
                         }) {
        return key ? Helper::TypeHelper::GetDebugString(*key) : std::string("null");
    } else {
        return Helper::TypeHelper::GetDebugString(key);
    }
}

/// The holder count and snapshot lists that every deferred collection shares. Each nested walk has a list of its own,
/// kept for the next walk at that depth, so that a walk allocates only while the lists grow.
template <class Snapshot>
class Holders {
public:
    std::int32_t count = 0;

    void ThrowIfHeldOnClear() const {
        if (count != 0) throw InvalidOperationError("Cannot clear a deferred list whilst it is being referenced.");
    }
    void Release() {
        if (count == 0) throw InvalidOperationError("More release calls than acquisitions.");
        --count;
    }
    /// The list for a walk that has just acquired.
    Snapshot& SnapshotForWalk() {
        const auto depth = static_cast<std::size_t>(count - 1);
        while (snapshots.size() <= depth) snapshots.emplace_back();
        Snapshot& snapshot = snapshots[depth];
        snapshot.clear();
        return snapshot;
    }

private:
    std::deque<Snapshot> snapshots;
};

/// The holding that every deferred collection shares: each change calls `Refresh`, which applies what waits
/// (`ApplyPending`) only while nobody holds the collection, and the last holder to let go applies it too.
template <class Item>
class DeferredCollection : public IReferenceCount {
public:
    std::int32_t GetReferenceCount() const final { return holders.count; }
    void Acquire() final {
        Refresh();
        ++holders.count;
    }
    void Release() final {
        holders.Release();
        Refresh();
    }

protected:
    void Refresh() {
        if (holders.count == 0) ApplyPending();
    }
    virtual void ApplyPending() = 0;

    Holders<std::vector<Item>> holders;
};

}  // namespace Detail

/// One walk of a deferred collection over a snapshot taken when it started: it holds the collection until it ends,
/// skips what has left the collection since and does not see what was added. Its end applies the collection's pending
/// changes; `End` lets that throw, the destructor logs it.
template <class Collection, class Item>
class DeferredWalk {
public:
    class Iterator {
    public:
        using value_type = Item;
        using difference_type = std::ptrdiff_t;

        const Item& operator*() const { return walk->Current(); }
        const Item* operator->() const { return &walk->Current(); }
        Iterator& operator++() {
            walk->MoveNext();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return walk->finished; }

    private:
        friend class DeferredWalk;
        explicit Iterator(DeferredWalk* walk) : walk(walk) {}
        DeferredWalk* walk;
    };

    DeferredWalk(Collection& collection, const std::vector<Item>& snapshot)
        : collection(&collection), snapshot(&snapshot) {}
    DeferredWalk(const DeferredWalk&) = delete;
    DeferredWalk& operator=(const DeferredWalk&) = delete;
    DeferredWalk(DeferredWalk&& other) noexcept
        : collection(std::exchange(other.collection, nullptr)),
          snapshot(other.snapshot),
          index(other.index),
          finished(other.finished) {}
    ~DeferredWalk() {
        try {
            End();
        } catch (...) {
            Detail::ReportReleaseFailure();
        }
    }

    /// Moves to the next element still in the collection; false at the end.
    bool MoveNext() {
        if (!collection) return !(finished = true);
        while (++index < snapshot->size()) {
            if (collection->WalkContains((*snapshot)[index])) return true;
        }
        finished = true;
        return false;
    }
    const Item& Current() const { return (*snapshot)[index]; }
    void Reset() {
        index = static_cast<std::size_t>(-1);
        finished = false;
    }

    /// Releases the collection once; a second call does nothing.
    void End() {
        if (auto* held = std::exchange(collection, nullptr)) held->Release();
    }

    Iterator begin() {
        Reset();
        MoveNext();
        return Iterator(this);
    }
    std::default_sentinel_t end() const { return {}; }

private:
    Collection* collection;
    const std::vector<Item>* snapshot;
    std::size_t index = static_cast<std::size_t>(-1);
    bool finished = false;
};

}  // namespace Kelvane
