/*
 * Checks that the deferred list, set and dictionary answer queries with pending changes already
 * counted, while the stored content stays as it was until the last hold ends. A hold comes from
 * Acquire or from a live walk; changes made during it are queued and applied on the final release.
 * Stored() shows the raw list, so setting it against Count() and Contains() tells queued changes
 * from applied ones. Scopes matter: a walk that is still alive keeps its hold.
 */
#include <gmock/gmock.h>

#include "foundation/collections/deferred_dictionary.h"
#include "foundation/collections/deferred_hash_set.h"
#include "foundation/collections/deferred_list.h"
#include "support/engine_test.h"

namespace Kelvane {
namespace {

using testing::ElementsAre;
using Testing::Fails;

// Copies what a walk yields so that it can be matched as a whole. A temporary walk passed here
// lives until the calling expression ends, so its hold covers the entire copy.
template <class Walk>
auto Collect(Walk&& walk) {
    std::vector<std::decay_t<decltype(*walk.begin())>> seen;
    for (const auto& item : walk) seen.push_back(item);
    return seen;
}

TEST(DeferredList, ChangesDuringAWalkWaitButAnswerAtOnce) {
    DeferredList<int> list;
    list.Add(1);
    list.Add(2);
    list.Add(3);
    std::vector<int> seen;
    {
        // The enclosing block destroys this walk before the last checks; without that the queue
        // would still be pending when Stored() is read.
        auto walk = list.Enumerate();
        for (int item : walk) {
            seen.push_back(item);
            if (item == 1) {
                list.Add(4);
                list.Remove(3);
                EXPECT_TRUE(list.Contains(4));
                EXPECT_FALSE(list.Contains(3));
                // Three stored, plus the queued 4, minus the queued removal of 3, makes 3.
                EXPECT_EQ(list.Count(), 3);
                EXPECT_THAT(list.Stored(), ElementsAre(1, 2, 3));
            }
        }
    }
    EXPECT_THAT(seen, ElementsAre(1, 2)) << "the removed item is skipped, the added one not visited";
    EXPECT_THAT(list.Stored(), ElementsAre(1, 2, 4));
}

TEST(DeferredList, CountsOccurrences) {
    DeferredList<std::string> list;
    list.Add("x");
    list.Add("x");
    // Remove reports whether another occurrence is left, not whether something was taken out: with
    // two "x" it returns true, and with one it returns false although that one goes.
    EXPECT_TRUE(list.Remove("x"));
    EXPECT_TRUE(list.Contains("x"));
    EXPECT_FALSE(list.Remove("x"));
    EXPECT_THAT(
        [&] { list.Remove("x"); },
        Fails<InvalidOperationError>("ReleaseReferenceCount() is call more times than AcquireReferenceCount()."));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Stored().empty());
}

TEST(DeferredList, WalkSkipsARemovedItemUnlessAnotherOccurrenceRemains) {
    DeferredList<int> list;
    for (int item : {1, 2, 2, 3}) list.Add(item);
    auto walk = list.Enumerate();
    std::vector<int> seen;
    for (int item : walk) {
        seen.push_back(item);
        if (item == 1) {
            // One of the two 2s remains, so both stored places are still visited. The single 3 has
            // no occurrence left and is skipped.
            list.Remove(2);
            list.Remove(3);
        }
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 2));
}

TEST(DeferredList, SortedInsertionsQueuedInOneHoldLandInOrder) {
    const auto sorted = [](const std::vector<int>& items, const int& item) {
        return static_cast<std::int32_t>(std::upper_bound(items.begin(), items.end(), item) - items.begin());
    };
    DeferredList<int> list;
    list.Insert(5, sorted);
    list.Acquire();
    // The position function has to see the items queued before. Against the stored {5} alone, 1
    // and 3 would both get index 0 and 3 would land in front of 1.
    for (int item : {9, 1, 7, 3}) list.Insert(item, sorted);
    list.Remove(5);
    list.Insert(6, sorted);
    EXPECT_THAT(Collect(list.Enumerate()), ElementsAre(1, 3, 6, 7, 9)) << "the snapshot applies the queue";
    list.Release();
    EXPECT_THAT(list.Stored(), ElementsAre(1, 3, 6, 7, 9));
}

TEST(DeferredCollections, HoldingRules) {
    DeferredList<int> list;
    DeferredHashSet<int> set;
    DeferredDictionary<int, int> dictionary;
    // The three collections share the counting interface, so one loop can check that an unmatched
    // release fails alike for each.
    const std::vector<IReferenceCount*> all = {&list, &set, &dictionary};
    for (IReferenceCount* collection : all) {
        EXPECT_THAT([&] { collection->Release(); },
                    Fails<InvalidOperationError>("More release calls than acquisitions."));
    }

    list.Add(1);
    list.Acquire();
    EXPECT_THAT([&] { list.Clear(); },
                Fails<InvalidOperationError>("Cannot clear a deferred list whilst it is being referenced."));
    // Insertion at a plain index is refused during a hold, whereas insertion through a position
    // function is queued.
    EXPECT_THAT([&] { list.Insert(0, 2); },
                Fails<InvalidOperationError>("Cannot insert an item when the list has already been acquired"));
    // Holds nest: the count goes from 1 to 2, so the first release leaves it at 1 and the added 2
    // stays queued.
    list.Acquire();
    list.Add(2);
    list.Release();
    EXPECT_THAT(list.Stored(), ElementsAre(1)) << "only the outer release applies";
    list.Release();
    EXPECT_THAT(list.Stored(), ElementsAre(1, 2));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);

    auto walk = set.Enumerate();
    walk.End();
    walk.End();
    EXPECT_EQ(set.GetReferenceCount(), 0) << "ending a walk twice releases once";
}

TEST(DeferredHashSet, WithdrawnChangesApplyNothing) {
    DeferredHashSet<std::string> set;
    set.Add("stored");
    set.Acquire();
    EXPECT_TRUE(set.Remove("stored"));
    EXPECT_FALSE(set.Remove("stored"));
    // Adding the item back cancels its queued removal, so Add returns true and nothing is left to
    // apply for it.
    EXPECT_TRUE(set.Add("stored"));
    EXPECT_TRUE(set.Add("new"));
    EXPECT_FALSE(set.Add("new"));
    EXPECT_EQ(set.Count(), 2);
    // Matching is by order here: the pending addition comes before the stored item.
    EXPECT_THAT(Collect(set.Enumerate()), ElementsAre("new", "stored"));
    set.Release();
    EXPECT_TRUE(set.Contains("stored"));
    EXPECT_EQ(set.Count(), 2);
}

TEST(DeferredDictionary, ChangesWhileHeld) {
    DeferredDictionary<std::string, int> dictionary;
    dictionary.Add("k", 1);
    dictionary.Add("other", 2);
    dictionary.Acquire();

    EXPECT_TRUE(dictionary.Remove("k"));
    EXPECT_FALSE(dictionary.Remove("k"));
    EXPECT_EQ(dictionary.TryGetValue("k"), nullptr);
    // A key whose removal is queued counts as absent, so Add accepts it again and the new value 10
    // is what lookups see.
    dictionary.Add("k", 10);
    EXPECT_EQ(dictionary.At("k"), 10);
    dictionary.Set("other", 20);
    EXPECT_EQ(dictionary.At("other"), 20);
    EXPECT_EQ(dictionary.Count(), 2);

    dictionary.Add("new", 3);
    // A key that is only queued already counts as a duplicate, and the failed call leaves its
    // value at 3.
    EXPECT_THAT([&] { dictionary.Add("new", 4); },
                Fails<ArgumentError>("The key 'new' already exists in this dictionary."));
    EXPECT_EQ(dictionary.At("new"), 3);
    EXPECT_THAT([&] { dictionary.At("missing"); }, Fails<KeyNotFoundError>("Cannot find key missing"));

    dictionary.Release();
    EXPECT_EQ(dictionary.At("k"), 10);
    EXPECT_EQ(dictionary.At("other"), 20);
    EXPECT_EQ(dictionary.Count(), 3);
}

struct Holder final {
    virtual ~Holder() = default;
};

TEST(DeferredDictionary, ErrorsNameKeysOfEveryKind) {
    DeferredDictionary<std::type_index, int> byType;
    byType.Add(typeid(DeferredList<int>), 1);
    // The type is named with a dot after the namespace and without its template arguments.
    EXPECT_THAT([&] { byType.Add(typeid(DeferredList<int>), 2); },
                Fails<ArgumentError>("The key 'Kelvane.DeferredList' already exists in this dictionary."));
    EXPECT_THAT([&] { byType.At(typeid(DeferredDictionary<int, int>)); },
                Fails<KeyNotFoundError>("Cannot find key Kelvane.DeferredDictionary"));

    Holder holder;
    DeferredDictionary<Holder*, int> byObject;
    byObject.Add(&holder, 1);
    EXPECT_THAT([&] { byObject.Add(&holder, 2); },
                Fails<ArgumentError>("The key '[Holder]' already exists in this dictionary."));
    // A null pointer can be looked up like another key; it fails as not found and is printed as a
    // word.
    EXPECT_THAT([&] { byObject.At(nullptr); }, Fails<KeyNotFoundError>("Cannot find key null"));
}

TEST(DeferredDictionary, ViewsShowTheLogicalContent) {
    DeferredDictionary<std::string, int> dictionary;
    dictionary.Add("a", 1);
    dictionary.Add("b", 2);
    dictionary.Acquire();
    dictionary.Add("c", 3);
    dictionary.Remove("a");

    std::vector<std::string> keys;
    {
        auto walk = dictionary.Keys();
        for (const std::string& key : walk) {
            keys.push_back(key);
            // Removing "b" while "c" is being visited takes effect within the same walk, so "b" is
            // not reached.
            if (key == "c") dictionary.Remove("b");
        }
    }
    EXPECT_THAT(keys, ElementsAre("c")) << "pending additions first; removed keys skipped";
    // The outer Acquire still holds after the walk has ended, so this addition is queued too and
    // again hides the removal of "b".
    dictionary.Add("b", 2);
    EXPECT_THAT(dictionary.Values(), ElementsAre(3, 2)) << "no value of a removed key, and the added one";
    EXPECT_TRUE(dictionary.ContainsValue(3));
    EXPECT_FALSE(dictionary.ContainsValue(1));
    dictionary.Release();
}

}  // namespace
}  // namespace Kelvane
