/*
 * Checks how an animation node turns elapsed time into a normalised position and a state, and how
 * it counts itself on the nodes it affects while it plays. The first test initialises the asset
 * and lets Step update the nodes, while the others call Advance themselves so that each time
 * difference is exact. The remaining tests cover UiManager::ShortValue, replacing the device's
 * locale to show which results follow its culture.
 */
#include <cmath>

#include "engine/platform/system_locale.h"
#include "ui/model/ui_manager.h"
#include "ui/model/ui_model_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using State = UiDataStorageNodeAnimate::State;

class AnimateNodeTest : public UiModelTest {
protected:
    // Has to stay ahead of the node references below: members are built in declaration order, and
    // each reference binds to a node inside this asset.
    std::shared_ptr<UiDataStorageAsset> asset = LoadNodes("ui/animated", R"(
!UiDataStorageAsset
rows:
  open: !Animate {}
  spin: !Animate { looping: true }
  icon: !Label { animatorList: [open, spin] }
)");
    UiDataStorageNodeAnimate& open = Node<UiDataStorageNodeAnimate>(*asset, "open");
    UiDataStorageNodeAnimate& spin = Node<UiDataStorageNodeAnimate>(*asset, "spin");
    UiDataStorageNodeLabel& icon = Node<UiDataStorageNodeLabel>(*asset, "icon");
    std::vector<std::string> events;
    Connections connections;

    // Writes the node's events into one list, so their order can be checked. The connections are
    // kept in the fixture so that the handlers last beyond this call.
    void Record(UiDataStorageNodeAnimate& node) {
        connections += node.reachedEndOfPlaybackEvent.Add([this] { events.push_back("end"); });
        connections += node.reachedStartOfPlaybackEvent.Add([this] { events.push_back("start"); });
        connections += node.stateHasChangedEvent.Add(
            [this](bool towardsRest) { events.push_back(towardsRest ? "changed towards rest" : "changed"); });
    }
};

TEST_F(AnimateNodeTest, PlayingForwardOnUiTimeReachesTheEndOnce) {
    asset->Initialise(nullptr);
    Record(open);
    open.SetAnimationTimeValues(2);
    open.SetAnimateState(State::Forward);
    // 59 steps of a sixtieth are about 0.983 seconds, which is 0.492 of the two-second length and
    // so within 0.01 of one half.
    Step(59);
    EXPECT_NEAR(open.NormalizedPlaybackTime(), 0.5f, 0.01f);
    EXPECT_EQ(icon.AnimatorReferenceCount(), 1);
    app->Time().SetTimeScale(0);
    // Brings the total to 121 steps, one more than the 120 that two seconds take, so the end is
    // reached although the time scale is zero.
    Step(62);
    EXPECT_EQ(open.AnimateState(), State::End) << "UI time runs whatever the game's time scale";
    EXPECT_EQ(open.NormalizedPlaybackTime(), 1);
    // The first "changed" comes from starting forward and the second from arriving at the end. The
    // end event follows the state change.
    EXPECT_THAT(events, ElementsAre("changed", "changed", "end"));
    Step();
    EXPECT_EQ(icon.AnimatorReferenceCount(), 0) << "taken back at the update after it stopped";
    asset->Shutdown();
}

TEST_F(AnimateNodeTest, BackwardFromTheStartTurnsBackAndLoopingWraps) {
    Record(open);
    open.SetAnimationTimeValues(1);
    open.SetAnimateState(State::Backward);
    // The node already stands at zero, so there is nothing to play back, and a single update
    // settles it at Start whatever the time passed in.
    open.Advance(0.1f);
    EXPECT_EQ(open.AnimateState(), State::Start);
    EXPECT_THAT(events, ElementsAre("changed towards rest", "changed", "start"));

    spin.SetAnimationTimeValues(1);
    spin.SetAnimateState(State::Forward);
    spin.SetNormalizedPlaybackTime(0.75f);
    // Half a second of a one-second loop takes 0.75 to 1.25, which wraps to 0.25. The state stays
    // Forward because a loop has no end to stop at.
    spin.Advance(0.5f);
    EXPECT_EQ(spin.AnimateState(), State::Forward);
    EXPECT_FLOAT_EQ(spin.NormalizedPlaybackTime(), 0.25f);
}

TEST_F(AnimateNodeTest, AZeroLengthEndsAtOnceAndNeverGivesNaN) {
    for (const bool looping : {false, true}) {
        auto& node = looping ? spin : open;
        node.SetAnimationTimeValues(0);
        node.SetAnimateState(State::Forward);
        // No time over no length would be 0 / 0, the case that could yield NaN. The next call
        // tries a normal frame time against the same zero length.
        node.Advance(0);
        node.Advance(1.f / 60);
        EXPECT_FALSE(std::isnan(node.NormalizedPlaybackTime())) << looping;
        EXPECT_EQ(node.AnimateState(), looping ? State::Forward : State::End);
    }
}

TEST_F(AnimateNodeTest, CountsFollowEveryPlayingNodeAndOnlyWhatWasRaisedIsTakenBack) {
    // Ten seconds leave both nodes playing through the 0.1 second updates below, so a count
    // changes only for the reason under test.
    open.SetAnimationTimeValues(10);
    spin.SetAnimationTimeValues(10);
    open.SetAnimateState(State::Forward);
    spin.SetAnimateState(State::Forward);
    // This test never initialises the asset, so the icon is registered by hand. In the first test
    // the animatorList row was enough.
    open.RegisterAffectedNode(icon);
    spin.RegisterAffectedNode(icon);
    open.Advance(0.1f);
    spin.Advance(0.1f);
    EXPECT_EQ(icon.AnimatorReferenceCount(), 2);

    auto late = MakeAsset<UiDataStorageNodeLabel>();
    // Joins after open has already raised its nodes. When open ends, the icon drops from 2 to 1,
    // but late must stay at 0 and not fall to -1.
    open.RegisterAffectedNode(*late);
    open.SetAnimateState(State::End);
    open.Advance(0.1f);
    EXPECT_EQ(late->AnimatorReferenceCount(), 0) << "registered while playing, never raised, so never lowered";
    // Spin is still playing, so its mark is taken back at once, from 1 to 0. The update that
    // follows must neither raise the icon again nor lower it further.
    spin.UnregisterAffectedNode(icon);
    EXPECT_EQ(icon.AnimatorReferenceCount(), 0) << "a node that leaves takes its mark with it";
    spin.Advance(0.1f);
    EXPECT_EQ(icon.AnimatorReferenceCount(), 0);
}

class UiManagerShortValue : public UiModelTest {
protected:
    void SetDevice(std::string language, std::string country) {
        app->Provide<Engine::SystemLocale>(
            std::make_shared<Engine::SystemLocale>(std::move(language), "", std::move(country)));
    }
};

TEST_F(UiManagerShortValue, CutsToThreeDigitsAndASuffix) {
    SetDevice("en", "US");
    // Suffixes start at 9999.5. That value and 12345 show one decimal, but 99999.5 is 99.9995
    // thousand and rounds to 100, which leaves no room for one. After T, each doubled letter is
    // another factor of 1000: AA is 1e15, CC is 1e21 and RR is 1e66, so 9.99e68 is 999RR and 1e69
    // falls back to an exponent.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {999.5, "999.5"},
        {1234.567, "1234.57"},
        {9999.4, "9999.4"},
        {9999.5, "10.0K"},
        {12345, "12.3K"},
        {99999.5, "100K"},
        {123456, "123K"},
        {1234567, "1.23M"},
        {1e12, "1.00T"},
        {1e15, "1.00AA"},
        {1e23, "100CC"},
        {9.99e68, "999RR"},
        {1e69, "1.00e69"},
        {-0.4, "-0.4"},
        {-123456, "-123K"},
        {-1e70, "-1.00e70"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(UiManager::ShortValue(value), expected) << value;
}

TEST_F(UiManagerShortValue, WritesSmallNumbersInTheDevicesCultureAndSuffixedOnesWithAPoint) {
    SetDevice("de", "DE");
    // Only the results without a suffix take the decimal comma, and 1234,57 has no grouping mark
    // either.
    const std::pair<double, const char*> cases[] = {
        {1234.567, "1234,57"},
        {-0.4, "-0,4"},
        {12345, "12.3K"},
        {1234567, "1.23M"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(UiManager::ShortValue(value), expected) << value;
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
