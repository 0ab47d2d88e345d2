#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "ui/widgets/images/animate_populators.h"
#include "ui/widgets/selectors/selector_populators.h"

namespace Kelvane::Ui {

/// Plays a clip for each state, and tells the node when a state's clip starts and when it is over. On a clip player
/// a state is over when its clip stops; through a single-clip animate populator, at the next change of state of that
/// populator's animate node, which game code plays.
///
///     UiSelectorPopulatorAnimation: { selectorData: panel/tab, animationObject: ., stateList: [{ state: Open,
///                                     animation: panel/open }] }
class UiSelectorPopulatorAnimation final : public UiSelectorPopulator {
public:
    struct State {
        static void Describe(TypeBuilder<State>& type) {
            type.Field("state", &State::state).Field("animation", &State::animation);
        }
        std::string state;
        std::shared_ptr<AnimationClip> animation;
    };

    static void Describe(TypeBuilder<UiSelectorPopulatorAnimation>& type);

    void Refresh() override;

    /// The entry being shown, or null.
    const State* CurrentState() const { return currentState ? &stateList[*currentState] : nullptr; }
    bool Playing() const { return playing; }

    std::vector<State> stateList;
    Ref<ClipPlayer> animationObject;
    Ref<UiAnimatePopulatorSingleClip> animateSingleClip;
    /// Whether the first state shown after set-up plays its clip.
    bool animateAtStartup = true;

protected:
    /// Fails without entries, without a clip in each, or without somewhere to play them.
    bool Setup() override;
    void Shutdown() override { singleClipChanged = {}; }

private:
    std::optional<std::size_t> currentState;
    bool playing = false;
    /// Completions owed at the single-clip node's next change of state, one for each state started since.
    int pendingCompletions = 0;
    Connection singleClipChanged;
};

/// Slides the panel of the old state out by `offset` and that of the new state in from there, over `duration`
/// seconds of UI time, telling the node when a state starts and when its slide is over. A state changed meanwhile is
/// taken when the slide ends; one without an entry slides the shown panel out and leaves nothing. A state may name a
/// backdrop, kept outside its panel: it stays in place and fades in as the panel slides in and out as it slides
/// out, and stays up between two states that share it. A backdrop takes touches only while it is fully up.
class UiSelectorPopulatorSlide final : public UiSelectorPopulator {
public:
    struct State {
        static void Describe(TypeBuilder<State>& type) {
            type.Field("state", &State::state)
                .Field("transform", &State::transform)
                .Field("backdrop", &State::backdrop);
        }
        bool Active() const;
        /// Showing records where the panel rests; hiding first puts it back there.
        void SetActive(bool value);
        /// Places the panel `alpha` of the way from its rest towards rest + `offset`.
        void Offset(Vector3 offset, float alpha);

        std::string state;
        Ref<RectTransform> transform;
        Vector3 origin{0};
        Ref<CanvasGroup> backdrop;
    };

    static void Describe(TypeBuilder<UiSelectorPopulatorSlide>& type);

    void Refresh() override;

    std::vector<State> stateList;
    Vector3 offset{0};
    float duration = 1;

protected:
    bool Setup() override;

private:
    State* Entry(std::optional<std::size_t> index) { return index ? &stateList[*index] : nullptr; }
    /// `alpha` of the way from the leaving state's backdrop to the shown one's; at 1 the leaving one is hidden.
    static void FadeBackdrops(const State* shown, const State* leaving, float alpha);

    OrderedMap<std::string, std::size_t> stateMap;
    std::optional<std::size_t> previousState, currentState;
    float timer = 0;
};

void RegisterAnimatedSelectorPopulators();

}  // namespace Kelvane::Ui
