/*
 * Checks that a Ref identifies its object beyond that object's life. A dead reference tests false
 * and throws when followed, yet still compares and hashes as before, both after many later objects
 * and while several threads make and drop their own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/errors.h"
#include "engine/core/object.h"

namespace {

using namespace Engine;

struct Thing final : Object {};

TEST(RefTest, AReferenceKeepsItsIdentityWhenItsObjectIsGoneAndOthersAreMadeInItsPlace) {
    auto first = std::make_unique<Thing>();
    const Ref<Thing> kept = first.get();
    Ref<Thing> copy = kept;
    Ref<Thing> moved = std::move(copy);
    EXPECT_FALSE(copy);
    // A reference that was moved from is empty and equals nullptr, unlike one whose object has
    // died.
    EXPECT_EQ(copy, nullptr);
    first.reset();
    EXPECT_FALSE(kept);
    EXPECT_EQ(moved, kept);
    EXPECT_THROW(*kept, NullReferenceError);

    // Objects made and gone since never share the identity of one still referred to.
    std::vector<std::unique_ptr<Thing>> later;
    // All 3000 stay alive together, which makes it likely that one takes over whatever the first
    // object gave up.
    for (int i = 0; i < 3000; ++i) later.push_back(std::make_unique<Thing>());
    for (const auto& thing : later) {
        const Ref<Thing> other = thing.get();
        ASSERT_NE(other, kept);
        ASSERT_NE(other.HashCode(), kept.HashCode());
        ASSERT_EQ(other.Get(), thing.get());
    }
    EXPECT_EQ(std::hash<Ref<Thing>>()(moved), kept.HashCode());
}

TEST(RefTest, ObjectsAndReferencesMadeAndDroppedOnManyThreadsStayApart) {
    const auto shared = std::make_unique<Thing>();
    const Ref<Thing> watched = shared.get();
    std::vector<std::thread> threads;
    std::atomic<int> mixedUp = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Declared before the references, so it is destroyed after them at the end of each
                // round.
                Thing own;
                const Ref<Thing> mine = own;
                Ref<Thing> theirs = watched;
                if (mine == theirs || mine.Get() != &own || theirs.Get() != shared.get()) ++mixedUp;
            }
        });
    }
    // The threads use this function's locals by reference, so they must end before those go.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mixedUp, 0);
    EXPECT_EQ(watched.Get(), shared.get());
}

}  // namespace
