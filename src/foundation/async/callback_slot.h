#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Kelvane {

/// A multicast callback that can be copied by value: a copy carries the callables added so far, and a later addition
/// changes only the copy it is made on. Adding and removing are safe from any thread (the list is replaced whole under
/// a lock, so no change is lost); the callables run on the thread that raises the slot, in the order added, outside
/// the lock. One that throws stops the rest, and the exception goes to whoever raised it.
template <class... Args>
class CallbackSlot {
public:
    using Callable = std::function<void(Args...)>;

    CallbackSlot() = default;
    CallbackSlot(const CallbackSlot& other) : list(other.Current()) {}
    CallbackSlot& operator=(const CallbackSlot& other) {
        if (this == &other) return *this;
        auto copied = other.Current();
        const std::lock_guard guard(lock);
        list = std::move(copied);
        return *this;
    }

    /// Says how to remove it again; an empty callable adds nothing and answers 0.
    std::uint64_t Add(Callable callable) {
        if (!callable) return 0;
        static std::atomic<std::uint64_t> nextId = 1;
        const std::uint64_t id = nextId++;
        Swap([&](const List* old) {
            auto changed = old ? std::make_shared<List>(*old) : std::make_shared<List>();
            changed->push_back({id, callable});
            return changed;
        });
        return id;
    }

    /// False when nothing was added under that id.
    bool Remove(std::uint64_t id) {
        bool removed = false;
        Swap([&](const List* old) {
            removed = false;
            if (!old) return std::shared_ptr<List>();
            auto changed = std::make_shared<List>();
            for (const Entry& entry : *old) {
                if (entry.id == id) {
                    removed = true;
                } else {
                    changed->push_back(entry);
                }
            }
            return changed->empty() ? std::shared_ptr<List>() : changed;
        });
        return removed;
    }

    bool Empty() const {
        const auto current = Current();
        return !current || current->empty();
    }

    void Clear() {
        const std::lock_guard guard(lock);
        list = nullptr;
    }

    /// Runs every callable; false when there was none.
    template <class... Given>
    bool operator()(Given&&... arguments) const {
        const auto current = Current();
        if (!current || current->empty()) return false;
        for (const Entry& entry : *current) entry.callable(arguments...);
        return true;
    }

private:
    struct Entry {
        std::uint64_t id;
        Callable callable;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Current() const {
        const std::lock_guard guard(lock);
        return list;
    }

    template <class Change>
    void Swap(Change change) {
        const std::lock_guard guard(lock);
        list = change(list.get());
    }

    mutable std::mutex lock;
    std::shared_ptr<const List> list;
};

}  // namespace Kelvane
