/*
 * Drives the selector populators that animate a change of state, by clip or by slide, and writes
 * the selector's started and completed events into one log. A test puts a populator on the panel,
 * names states on the selector and steps the engine, because a new state is taken up at a refresh
 * and not when it is set. The log then shows what was announced and in which order, beside what
 * the clip player or the panels show. A completion carries the state current at that moment, which
 * need not be the one whose animation ran.
 */
#include "ui/widgets/selectors/animated_selector_populators.h"

#include <string>
#include <vector>

#include "engine/scene/resources.h"
#include "support/engine_test.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

using Heard = std::vector<std::string>;

// Subscribes to both events before a test body runs, so the log holds them from the first state
// on. Tests that care about one stretch clear the log before it.
class AnimatedSelectorTest : public ::Testing::EngineTest {
protected:
    AnimatedSelectorTest() {
        RegisterUiWidgetTypes();
        connections +=
            selector->stateStartedAction.Add([this](const std::string& state) { heard.push_back("start " + state); });
        connections +=
            selector->stateCompleteAction.Add([this](const std::string& state) { heard.push_back("done " + state); });
    }

    /// The light click under another name, so that two states have clips of their own.
    std::shared_ptr<AnimationClip> ClipNamed(const std::string& name) {
        // The clone takes the new name, so the clip held by the resources keeps its own. The name
        // matters because the player is later asked for its clip by name.
        auto clip = Clone(*App().GetResources().Load<AnimationClip>("animation/animation_button_lightclick"));
        clip->SetName(name);
        return clip;
    }

    std::shared_ptr<UiDataStorageNodeSelectorGeneric> selector = MakeAsset<UiDataStorageNodeSelectorGeneric>();
    SceneObject& object = Build("name: Panel\nchildren: [{ name: Shop }, { name: Bank }]");
    Heard heard;
    // Declared last and so destroyed first: the handlers write to the log through this, so their
    // connections go before the log and the selector do.
    Connections connections;
};

TEST_F(AnimatedSelectorTest, AClipPlaysForEachStateAndCompletesWhenItStops) {
    auto& player = object.AddComponent<ClipPlayer>();
    player.SetPlaysAutomatically(false);
    auto& populator = object.AddComponent<UiSelectorPopulatorAnimation>();
    populator.node = selector.get();
    populator.animationObject = &player;
    // Without animation at startup the first state is announced but its clip is skipped, which
    // leaves a start with no completion to follow.
    populator.animateAtStartup = false;
    populator.stateList = {{"Open", ClipNamed("open")}, {"Shut", ClipNamed("shut")}};
    selector->SetCurrentStateString("Open");
    Step(30);
    EXPECT_EQ(heard, Heard{"start Open"}) << "the first state is not played, and so never completes";
    EXPECT_FALSE(player.IsPlaying());

    selector->SetCurrentStateString("Shut");
    Step();
    EXPECT_TRUE(player.IsPlaying(std::string_view("shut")));
    // Thirty steps are enough for the clip to run out. The completion is sent when the player
    // stops, not when the state is set.
    Step(30);
    EXPECT_EQ(heard, (Heard{"start Open", "start Shut", "done Shut"}));

    heard.clear();
    selector->SetCurrentStateString("Open");
    Step();
    // Elsewhere has no entry: the clip begun one step earlier is dropped together with its pending
    // completion, no start is sent for the new state, and the current entry becomes null.
    selector->SetCurrentStateString("Elsewhere");
    Step(30);
    EXPECT_EQ(heard, Heard{"start Open"}) << "a state without an entry owes nothing for the clip cut short";
    EXPECT_FALSE(populator.Playing());
    EXPECT_EQ(populator.CurrentState(), nullptr);

    heard.clear();
    selector->SetCurrentStateString("Shut");
    Step();
    EXPECT_EQ(heard, Heard{"start Shut"});
    EXPECT_FALSE(player.IsPlaying()) << "after a state without an entry, the next is a first state again";
}

TEST_F(AnimatedSelectorTest, ThroughASingleClipEveryStateStartedCompletesAtTheAnimateNodesNextChange) {
    auto animate = MakeAsset<UiDataStorageNodeAnimate>();
    auto& player = object.AddComponent<ClipPlayer>();
    player.SetPlaysAutomatically(false);
    player.SetClip(ClipNamed("rest"));
    auto& single = object.AddComponent<UiAnimatePopulatorSingleClip>();
    single.node = animate.get();
    single.cachedAnimation = &player;
    auto& populator = object.AddComponent<UiSelectorPopulatorAnimation>();
    populator.node = selector.get();
    // With a single-clip populator given in place of a player, the clip is handed to it, and
    // completion waits for its animate node instead of for a clip to stop.
    populator.animateSingleClip = &single;
    populator.stateList = {{"Open", ClipNamed("open")}, {"Shut", ClipNamed("shut")}};
    selector->SetCurrentStateString("Open");
    Step();
    // The second state arrives before the animate node has changed, so two completions are now
    // owed.
    selector->SetCurrentStateString("Shut");
    Step();
    EXPECT_EQ(single.ClipName(), "shut");
    EXPECT_EQ(heard, (Heard{"start Open", "start Shut"}));

    // No step follows, so the completions are sent from within this call. Two were owed and Shut
    // is current, hence "done Shut" twice. The next change adds nothing, because what was owed has
    // been paid.
    animate->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    EXPECT_EQ(heard, (Heard{"start Open", "start Shut", "done Shut", "done Shut"}))
        << "both for the state current then";
    animate->SetAnimateState(UiDataStorageNodeAnimate::State::End);
    EXPECT_EQ(heard.size(), 4u) << "each only once";
}

TEST_F(AnimatedSelectorTest, ASlideMovesTheOldPanelOutAndTheNewOneInOverItsDuration) {
    auto& shop = Require(object.Find("Shop")).AddComponent<RectTransform>();
    auto& bank = Require(object.Find("Bank")).AddComponent<RectTransform>();
    shop.SetAnchoredPosition({10, 0});
    auto& populator = object.AddComponent<UiSelectorPopulatorSlide>();
    populator.node = selector.get();
    populator.offset = Vector3(0, -100, 0);
    // Just under half a second, so that two runs of fifteen steps carry a slide to its end while
    // one run leaves it about half way.
    populator.duration = 0.49f;
    populator.stateList = {{"Shop", &shop, {}}, {"Bank", &bank, {}}};
    Step();
    EXPECT_FALSE(shop.GetObject().ActiveSelf()) << "every panel starts hidden";
    EXPECT_EQ(shop.AnchoredPosition(), Vector2(0, 0)) << "at the rest it had then";

    // A position given after setup is the rest the slide runs to. With an offset of -100 the panel
    // enters from (10, -100), passes about (10, -50) and stops at (10, 0).
    shop.SetAnchoredPosition({10, 0});
    selector->SetCurrentStateString("Shop");
    Step(15);
    EXPECT_TRUE(shop.GetObject().ActiveSelf());
    EXPECT_NEAR(shop.AnchoredPosition().y, -50, 4) << "half way in, from below";
    // Set in mid slide, this state is not shown until the running slide has ended. The selector
    // already reports it, though, so the completion names Bank although it was Shop that slid in.
    selector->SetCurrentStateString("Bank");
    Step(15);
    EXPECT_EQ(shop.AnchoredPosition(), Vector2(10, 0));
    EXPECT_EQ(heard, (Heard{"start Shop", "done Bank"})) << "the state current when the slide ends";
    EXPECT_FALSE(bank.GetObject().ActiveSelf()) << "the change waits for the slide";

    Step(15);
    EXPECT_TRUE(bank.GetObject().ActiveSelf());
    EXPECT_NEAR(shop.AnchoredPosition().y, -50, 4) << "the old panel slides out";
    Step(16);
    EXPECT_FALSE(shop.GetObject().ActiveSelf());
    EXPECT_EQ(shop.AnchoredPosition(), Vector2(10, 0)) << "and waits at its rest";

    // With no duration, start and completion come in the same step, in that order.
    populator.duration = 0;
    heard.clear();
    selector->SetCurrentStateString("Shop");
    Step();
    EXPECT_EQ(heard, (Heard{"start Shop", "done Shop"})) << "no duration ends at the first refresh";
}

TEST_F(AnimatedSelectorTest, ABackdropStaysInPlaceAndFadesWithThePanelsThatShareIt) {
    auto& shop = Require(object.Find("Shop")).AddComponent<RectTransform>();
    auto& bank = Require(object.Find("Bank")).AddComponent<RectTransform>();
    SceneObject& dim = Build("name: Dim\ncomponents: { RectTransform: {}, CanvasGroup: {} }");
    auto& backdrop = Require(dim.GetComponent<CanvasGroup>());
    auto& populator = object.AddComponent<UiSelectorPopulatorSlide>();
    populator.node = selector.get();
    populator.offset = Vector3(0, -100, 0);
    populator.duration = 0.5f;
    // Both entries name the same backdrop, so a change between them would have it leave and arrive
    // at once. It keeps an alpha of 1 instead of dipping.
    populator.stateList = {{"Shop", &shop, {}, &backdrop}, {"Bank", &bank, {}, &backdrop}};
    Step();
    EXPECT_FALSE(dim.ActiveSelf()) << "hidden with the panels";

    selector->SetCurrentStateString("Shop");
    Step(15);
    EXPECT_TRUE(dim.ActiveSelf());
    EXPECT_NEAR(backdrop.Alpha(), 0.5f, 0.05f) << "fading in as the panel slides in";
    EXPECT_EQ(Require(dim.GetComponent<RectTransform>()).AnchoredPosition(), Vector2(0, 0)) << "and not moving";
    EXPECT_FALSE(backdrop.BlocksRaycasts()) << "touches pass until it is fully up";
    Step(16);
    EXPECT_EQ(backdrop.Alpha(), 1);
    EXPECT_TRUE(backdrop.BlocksRaycasts());

    selector->SetCurrentStateString("Bank");
    Step(15);
    EXPECT_EQ(backdrop.Alpha(), 1) << "shared by both panels, it stays up";
    Step(16);
    // Without an entry no panel comes in to hold the backdrop up, so it fades along with Bank and
    // its object is switched off at the end.
    selector->SetCurrentStateString("Elsewhere");
    Step(15);
    EXPECT_NEAR(backdrop.Alpha(), 0.5f, 0.05f) << "fading out as the last panel slides out";
    EXPECT_FALSE(backdrop.BlocksRaycasts());
    Step(16);
    EXPECT_FALSE(dim.ActiveSelf());
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
