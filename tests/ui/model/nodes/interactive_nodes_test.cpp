/*
 * Exercises the controls a user acts on (buttons, a switch, a toggle) and the sounds and
 * vibrations that go with them. Listeners, handlers and a recording motor all write to one
 * journal, so a test can check what happened and in which order. Buttons and toggles post a
 * notification through the manager when no handler is attached, which several tests rely on.
 * HapticFeedback holds its motor and its on/off setting statically, so a change to either outlasts
 * the call that made it.
 */
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/input/haptic_feedback.h"
#include "ui/model/ui_manager_test.h"

namespace Kelvane::Ui::Testing {
namespace {

using testing::ElementsAre;
using ::Testing::Fails;

/// A motor that writes what it was asked to the journal.
struct RecordingVibrator final : IVibrator {
    bool present = true;
    bool HasVibrator() override {
        // The question is recorded as well as the answer given, which lets a test tell "switched
        // off" from "no motor present".
        Journal().push_back("has vibrator");
        return present;
    }
    void Vibrate(std::int64_t milliseconds) override { Journal().push_back(fmt::format("vibrate {}", milliseconds)); }
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
        Journal().push_back(fmt::format("pattern {} repeat {}", fmt::join(pattern, " "), repeat));
    }
    void DefaultVibrate() override { Journal().push_back("default"); }
};

class InteractiveNodesTest : public UiManagerTest {
protected:
    // The listeners are in place before the asset is initialised, and the journal is emptied last,
    // so a test sees nothing that the setup may have written.
    InteractiveNodesTest() {
        HapticFeedback::SetVibrator(vibrator);
        manager->Listen<NotificationPlayAudioClip>(&recorder, std::function([](NotificationPlayAudioClip& played) {
            Journal().push_back("sound " + played.properties->clipName);
        }));
        manager->Listen<UiButtonNotification>(&recorder, std::function([](UiButtonNotification& notice) {
            Journal().push_back("button notice " + notice.Data().Identifier());
        }));
        manager->Listen<UiToggleNotification>(&recorder, std::function([](UiToggleNotification& notice) {
            Journal().push_back(fmt::format("toggle notice {}", notice.Ticked()));
        }));
        asset->Initialise(manager);
        Journal().clear();
    }
    // Runs before the members are destroyed, so the asset is shut down while it and the motor
    // still exist.
    ~InteractiveNodesTest() override { asset->Shutdown(); }

    std::shared_ptr<RecordingVibrator> vibrator = std::make_shared<RecordingVibrator>();
    std::shared_ptr<UiDataStorageAsset> asset = LoadNodes("ui/controls", R"(
!UiDataStorageAsset
rows:
  click: !AudioClip { audioClipProperties: { clipName: click } }
  buy: !Button { yesAudio: click, hapticMode: MediumImpact, animation: LightClick }
  other: !Button {}
  sound: !Switch { defaultState: true, state: false }
  music: !Toggle {}
  fade: !Animate { backwardAudio: click }
)");
    UiDataStorageNodeButton& buy = Node<UiDataStorageNodeButton>(*asset, "buy");
    UiDataStorageNodeButton& other = Node<UiDataStorageNodeButton>(*asset, "other");
};

TEST_F(InteractiveNodesTest, APressSoundsVibratesThenRunsItsHandlersOncePerFrame) {
    Connection handler = buy.pressedAction.Add([] { Journal().push_back("pressed"); });
    EXPECT_TRUE(buy.UseClickAnimation());
    buy.OnPressed(nullptr);
    // The limit of one press per frame is shared by different buttons: this press leaves neither a
    // sound nor a notice.
    other.OnPressed(nullptr);
    EXPECT_THAT(Journal(), ElementsAre("sound click", "has vibrator", "vibrate 20", "pressed"))
        << "the second press of the frame is dropped";
    Journal().clear();
    Step();
    // A new frame accepts the press. This button has no pressed handler, so the manager's
    // notification goes out instead; buy had one and posted none.
    other.OnPressed(nullptr);
    EXPECT_THAT(Journal(), ElementsAre("button notice other")) << "nobody listens to its press events";

    Journal().clear();
    Connection down = other.pressedDownAction.Add([] { Journal().push_back("down"); });
    Connection downWithData =
        other.pressedDownActionWithData.Add([](PointerEventData*) { Journal().push_back("data"); });
    // The null call adds only "down". The next, with data, adds "down" and "data", and the last,
    // after the clear, adds only "data", which makes the four entries in order.
    other.OnPressedDown(nullptr);
    PointerEventData data;
    other.OnPressedDown(&data);
    other.ClearAllActions();
    other.OnPressedDown(&data);
    EXPECT_THAT(Journal(), ElementsAre("down", "down", "data", "data"))
        << "the events with data outlive ClearAllActions";
}

TEST_F(InteractiveNodesTest, VibrationsFollowTheSwitchAndTheMotor) {
    HapticFeedback::SetEnabled(false);
    HapticFeedback::ImpactVibrate(HapticFeedback::ImpactStyle::Heavy);
    EXPECT_THAT(Journal(), ElementsAre()) << "not even asked whether there is a motor";
    // Ignores the switch: feedback is still off here, yet this call accounts for the first "has
    // vibrator" and "vibrate 25" in the journal.
    HapticFeedback::HapticFeedbackImpactVibrate(HapticFeedback::ImpactStyle::Heavy);
    // The setting is static, so it has to be turned on again here, both for the calls below and
    // for tests that run later.
    HapticFeedback::SetEnabled(true);
    HapticFeedback::SelectionVibrate();
    HapticFeedback::NotificationVibrate(HapticFeedback::NotificationType::Warning);
    EXPECT_THAT(Journal(), ElementsAre("has vibrator", "vibrate 25", "has vibrator", "vibrate 10", "has vibrator",
                                       "pattern 0 25 175 25 repeat -1"));
    // The value 7 is none of the styles handled. With a motor present the call gets as far as
    // choosing a vibration, and throws.
    EXPECT_THAT([] { HapticFeedback::ImpactVibrate(static_cast<HapticFeedback::ImpactStyle>(7)); },
                Fails<NotImplementedError>());
    vibrator->present = false;
    // The same value raises nothing now, because the missing motor ends the call before the style
    // is looked at.
    HapticFeedback::ImpactVibrate(static_cast<HapticFeedback::ImpactStyle>(7));
}

TEST_F(InteractiveNodesTest, ASwitchStartsInItsDefaultAndATickBoxPostsWhatNobodyHears) {
    auto& sound = Node<UiDataStorageNodeSwitch>(*asset, "sound");
    // The row gives state as false, but initialising the asset has replaced it with defaultState.
    EXPECT_TRUE(sound.state.Value());
    sound.OnPressed(nullptr);
    EXPECT_FALSE(sound.state.Value());

    auto& music = Node<UiDataStorageNodeToggle>(*asset, "music");
    music.OnTickedChanged(true);
    Connection heard =
        music.tickedAction.Add([](bool ticked) { Journal().push_back(fmt::format("ticked {}", ticked)); });
    // With a handler attached, the change goes to the handler and no notification is posted, the
    // reverse of the call before.
    music.OnTickedChanged(false);
    EXPECT_THAT(Journal(), ElementsAre("toggle notice true", "ticked false"));
    EXPECT_FALSE(music.ticked.Value());
}

TEST_F(InteractiveNodesTest, AnAnimationSoundsWhenItTurnsBackAcrossTheEndItRestedAt) {
    using State = UiDataStorageNodeAnimate::State;
    auto& fade = Node<UiDataStorageNodeAnimate>(*asset, "fade");
    // The sound plays on Backward because the node went Forward and then rested at End just
    // before.
    for (const State state : {State::Forward, State::End, State::Backward}) fade.SetAnimateState(state);
    EXPECT_THAT(Journal(), ElementsAre("sound click"));
    // The repeated End pushes Forward out of what the node remembers, so Backward is silent. The
    // journal was not cleared, so its one entry is still the sound from the first round.
    for (const State state : {State::Forward, State::End, State::End, State::Backward}) fade.SetAnimateState(state);
    EXPECT_THAT(Journal(), ElementsAre("sound click")) << "two ends in a row leave no forward play behind";
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
