/*
 * Checks the wrappers that stand between an advert network and the game's callbacks.
 * PlatformDisplayAction turns one completion call into "watched" or "cancelled", depending on
 * whether a reward was needed and given, and PlatformRequestAction passes on success or failure.
 * The tests also cover null callbacks and a callback that throws.
 */
#include "services/adverts/platform_actions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_test.h"

namespace Kelvane::Testing {
namespace {

using Utilities::Adverts::PlatformDisplayAction;
using Utilities::Adverts::PlatformRequestAction;

/// On the test log, where a throwing callback's error must arrive.
class PlatformActionsTest : public ::Testing::EngineTest {};

/// A display's callbacks, noting which ran.
PlatformDisplayAction Display(std::vector<std::string>& heard, bool rewardRequired) {
    // The lambdas hold `heard` by reference, so the vector must outlive the returned action. The
    // reward's value is cut to an int for the text: 3.0 is noted as "coins 3".
    return PlatformDisplayAction([&heard] { heard.push_back("watched"); }, [&heard] { heard.push_back("cancelled"); },
                                 [&heard](const std::string& error) { heard.push_back("error " + error); },
                                 [&heard](const std::string& name, double value) {
                                     heard.push_back("reward " + name + " " + std::to_string(static_cast<int>(value)));
                                 },
                                 rewardRequired);
}

TEST_F(PlatformActionsTest, ADisplayEndsWatchedUnlessItNeededARewardItNeverGave) {
    // The network makes the same CallComplete() in each row; the two flags alone decide the
    // outcome.
    const struct {
        bool rewardRequired, rewardGiven;
        std::vector<std::string> heard;
    } cases[] = {
        {false, false, {"watched"}},
        {true, false, {"cancelled"}},
        {true, true, {"reward coins 3", "watched"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> heard;
        PlatformDisplayAction display = Display(heard, c.rewardRequired);
        // The reward has to come before CallComplete(), because completion is where watched or
        // cancelled is chosen.
        if (c.rewardGiven) display.CallRewardGiven("coins", 3);
        display.CallComplete();
        EXPECT_EQ(heard, c.heard) << "reward required " << c.rewardRequired << ", given " << c.rewardGiven;
        EXPECT_EQ(display.RewardValid(), c.rewardGiven);
    }
    std::vector<std::string> heard;
    // An error is reported by itself: no "cancelled" follows, although a reward was required and
    // not given.
    Display(heard, true).CallError("no fill");
    EXPECT_EQ(heard, std::vector<std::string>{"error no fill"});
}

TEST_F(PlatformActionsTest, AMissingCallbackIsSkippedAndAThrowingOneIsLoggedWithoutReachingTheNetwork) {
    PlatformRequestAction missing(nullptr, nullptr);
    EXPECT_NO_THROW(missing.CallComplete());
    EXPECT_NO_THROW(missing.CallFailed("timeout"));

    std::string failure;
    // The error thrown by the game's callback ends up in the log, where TakeErrors() finds it
    // once. The action stays usable, so CallFailed() still reaches its own callback afterwards.
    PlatformRequestAction throwing([] { throw std::runtime_error("game broke"); },
                                   [&](const std::string& error) { failure = error; });
    EXPECT_NO_THROW(throwing.CallComplete());
    EXPECT_EQ(::Testing::TakeErrors("game broke"), 1);
    throwing.CallFailed("timeout");
    EXPECT_EQ(failure, "timeout");
}

}  // namespace
}  // namespace Kelvane::Testing
