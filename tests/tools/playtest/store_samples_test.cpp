/*
 * Plays the stores of two sample scenes by scripted taps and drags and judges them by the texts on
 * screen. Each `ui` line in a script adds one entry to `screens`, in order, so the indices in the
 * checks follow the script's `ui` lines and shift when one is inserted. Every script ends with
 * `state`, from which PlaySample reads the error count. Random purchases are checked against a
 * list of possible names, picked ones against the exact name.
 */
#include <gmock/gmock.h>

#include "tools/playtest/sample_play.h"

namespace {

using testing::AnyOfArray;
using testing::Contains;
using testing::Not;

// Presented compares whole texts with these, so they must be spelt as on the screen.
const std::vector<std::string> badges{"Heart", "Smile", "Paw", "Cake", "Flower", "Tune", "Plane", "Racer", "Boat"};

/// The one product name of the overlay's screen that is among `names`; "" when none or several are.
std::string Presented(const std::vector<std::string>& screen, const std::vector<std::string>& names) {
    // An EXPECT, because gtest's ASSERT macros only work in functions that return void.
    EXPECT_THAT(screen, Contains("Unlocked!"));
    // The overlay's name comes after every cell's.
    for (auto text = screen.rbegin(); text != screen.rend(); ++text) {
        // Searching from the back meets the overlay's name before the same names in the cells.
        if (std::find(names.begin(), names.end(), *text) != names.end()) return *text;
    }
    return "";
}

TEST(StoreSamplesTest, TheRoundFlowsStoreBuysABadgeAtRandomAndASkyByPickingItAndTheMenuFollowsTheBalance) {
    const Testing::PlayedSample played = Testing::PlaySample("rounds", R"(
wait 1
tap tap
tap tap
tap tap
wait 0.5
ui
tap storeBasic
wait 1
ui
tap buy
# Four seconds of spin, one of rest, then the overlay comes in.
wait 5.6
ui
tap close
wait 0.6
drag 450 500 80 500 0.3
wait 1
drag 450 500 80 500 0.3
wait 1
ui
tap 380 400
wait 0.3
tap buy
wait 0.6
ui
tap close
wait 0.6
tap back
wait 1
ui
state
)",
                                                             "--setting developmentRun=true");
    // Stops the test here if a screen is missing, as the indexing below is unchecked.
    ASSERT_EQ(played.screens.size(), 6u);
    const auto& menu = played.screens[0];
    EXPECT_THAT(menu, Contains("300"));
    EXPECT_THAT(menu, Contains("Badges"));
    EXPECT_THAT(menu, Contains("Skies"));
    EXPECT_THAT(menu, Contains("+50")) << "the advert that pays into the store";
    EXPECT_THAT(played.screens[1], Contains("UNLOCK RANDOM"));
    // 300 / 100 = 3 purchases.
    EXPECT_THAT(played.screens[1], Contains("3")) << "the badge counts what 300 buys at 100";
    const std::string drawn = Presented(played.screens[2], badges);
    EXPECT_THAT(drawn, AnyOfArray(badges)) << "the spin lands on a badge not yet bought";
    // The two leftward drags, from x 450 to 80, have turned the pages on to the skies.
    EXPECT_THAT(played.screens[3], Contains("Skies"));
    EXPECT_THAT(played.screens[3], Contains("BUY NOW"));
    EXPECT_THAT(played.screens[3], Contains("SELECT Skies"));
    // This sky was picked by the tap at 380 400, not drawn, so its exact name is expected.
    EXPECT_EQ(Presented(played.screens[4], {"Sunny", "Night", "Cloudy", "Snow"}), "Night");
    // Back on the menu, 100 and 150 later.
    EXPECT_THAT(played.screens[5], Contains("50"));
    // 300 - 100 - 150 leaves 50. Contains compares whole texts, so the advert's "+50" cannot pass
    // for that balance.
    EXPECT_THAT(played.screens[5], Not(Contains("300")));
    EXPECT_THAT(played.screens[5], Contains("Ready to play?"));
}

TEST(StoreSamplesTest, PulledPastItsFirstPageTheStoreGoesBackToTheMenu) {
    // The drag goes rightwards, from x 100 to 500, opposite to the drags that turn to later pages
    // in the test above.
    const Testing::PlayedSample played = Testing::PlaySample("rounds", R"(
wait 1
tap tap
tap tap
tap tap
wait 0.5
tap storeBasic
wait 1
drag 100 500 500 500 0.3
wait 1
ui
state
)",
                                                             "--setting developmentRun=true");
    ASSERT_EQ(played.screens.size(), 1u);
    EXPECT_THAT(played.screens[0], Contains("Ready to play?"));
    // Together with the menu's text this shows that the store has really gone, not just that the
    // menu is there too.
    EXPECT_THAT(played.screens[0], Not(Contains("UNLOCK RANDOM")));
}

TEST(StoreSamplesTest, TheMiniGamesStoreBuysHatsAtRandomWithoutStartingARound) {
    const std::vector<std::string> hats{"Crown", "Star", "Bolt", "Flame", "Leaf"};
    // Both purchases take the same steps: buy, wait 5.6 s for the spin and the overlay, read the
    // screen, close. The overlay is closed before the next tap on `buy`.
    const Testing::PlayedSample played = Testing::PlaySample("incremental", R"(
wait 1
tap store
wait 1
ui
tap buy
wait 5.6
ui
tap close
wait 0.6
tap buy
wait 5.6
ui
tap close
wait 0.6
tap back
wait 1
ui
state
)");
    ASSERT_EQ(played.screens.size(), 4u);
    EXPECT_THAT(played.screens[0], Contains("Hats"));
    EXPECT_THAT(played.screens[0], Contains("250"));
    // Neither draw is tied to a name; the checks ask only that both are hats and that they differ.
    const std::string first = Presented(played.screens[1], hats), second = Presented(played.screens[2], hats);
    EXPECT_THAT(first, AnyOfArray(hats));
    EXPECT_THAT(second, AnyOfArray(hats));
    EXPECT_NE(first, second) << "a bought hat is not drawn again";
    // The taps in the store reached the store alone: the round has not started.
    EXPECT_THAT(played.screens[3], Contains("Tap anywhere to start, tap again to stop"));
    EXPECT_THAT(played.screens[3], Not(Contains("Hats")));
}

}  // namespace
