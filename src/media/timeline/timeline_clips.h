#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/curve.h"
#include "engine/timeline/timeline.h"
#include "foundation/engine_names.h"
#include "framework/notifications/notification.h"

namespace Kelvane::Timeline {

/// A timeline of that director started or ended; nothing in the game listens.
class NotificationTimelineStart final : public BaseNotification {
public:
    explicit NotificationTimelineStart(std::string id) : timelineId(std::move(id)) {}
    std::string timelineId;
};
class NotificationTimelineEnd final : public BaseNotification {
public:
    explicit NotificationTimelineEnd(std::string id) : timelineId(std::move(id)) {}
    std::string timelineId;
};

/// Switches an animator on or off when the clip starts.
class AnimatorEnablePlayableAsset final : public PlayableAsset {
public:
    static void Describe(TypeBuilder<AnimatorEnablePlayableAsset>& type);
    std::string animatorBehaviour;  ///< Binding.
    bool toEnable = false;
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;
};

/// Slides the two letterbox bars under `barsRoot` (its first two children) in over `easingDuration` and out over the
/// last as long. Each bar is pushed out by its height as authored: its size along y, anchored to its edge.
class CutsceneBarsPlayableAsset final : public PlayableAsset {
public:
    enum class EaseType : std::int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(EaseType, Linear, EaseIn, EaseOut, EaseInOut)

    static void Describe(TypeBuilder<CutsceneBarsPlayableAsset>& type);
    EaseType easingType = EaseType::EaseInOut;
    float easingDuration = 1;
    std::string barsRoot;  ///< Binding.
    bool slideIn = true, slideOut = true;
    /// The root's first two children, found when the clip is built; none where a child is not a UI rectangle.
    Ref<RectTransform> topBar, bottomBar;
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;

    /// How far out the bars are, 0 to 1, at that time of a clip of that length.
    static float BarsOut(EaseType ease, float time, float clipDuration, float easing, bool slideIn, bool slideOut);
};

/// Destroys objects when the clip starts.
class DestroyObjectsPlayableAsset final : public PlayableAsset {
public:
    static void Describe(TypeBuilder<DestroyObjectsPlayableAsset>& type);
    std::vector<std::string> objectsToDestroy;  ///< Bindings.
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;
};

/// Fades a full-screen image between two colours along the curve of its fade type.
class FadeToBlackPlayableAsset final : public PlayableAsset {
public:
    enum class FadeType : std::int32_t {
        FadeToBlack = 0,
        FadeFromBlack = 1,
        FadeToFrom = 2,
        FadeFromTo = 3,
        Custom = 4
    };
    BOOST_DESCRIBE_NESTED_ENUM(FadeType, FadeToBlack, FadeFromBlack, FadeToFrom, FadeFromTo, Custom)

    static void Describe(TypeBuilder<FadeToBlackPlayableAsset>& type);
    std::string fadeUi;  ///< Binding to an image.
    Colour sourceColor = Colour::Black(), destinationColor = Colour::Black(), resetColor = Colour::Black();
    FadeType fadeType = FadeType::FadeToBlack;
    Curve fadeCurve;  ///< For `Custom`.
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;

    static Curve CurveOf(FadeType type, const Curve& custom);
};

/// Plays a named clip on a clip player when the clip starts.
class LegacyAnimationPlayableAsset final : public PlayableAsset {
public:
    static void Describe(TypeBuilder<LegacyAnimationPlayableAsset>& type);
    std::string legacyAnimation;  ///< Binding.
    std::string animationName;
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;
};

/// Announces the start or end of the director's timeline on the bus of a scene initialiser.
class NotificationTriggerPlayableAsset final : public PlayableAsset {
public:
    enum class NotificationType : std::int32_t { TimelineStart = 0, TimelineEnd = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(NotificationType, TimelineStart, TimelineEnd)

    static void Describe(TypeBuilder<NotificationTriggerPlayableAsset>& type);
    std::string initialiser;  ///< Binding.
    NotificationType notification = NotificationType::TimelineStart;
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;
};

/// Types a text out on a UI text, fading it in, holding it to be read, and fading it out.
class FadeTypewritePlayableAsset final : public PlayableAsset {
public:
    /// Seconds a character; the fades' and the reading's lengths in seconds; the alpha it fades in to.
    struct AnimationParameters {
        static void Describe(TypeBuilder<AnimationParameters>& type);
        float letterPause = 0.05f, fadeInTime = 0.5f, readDelay = 2, fadeOutTime = 0.5f, targetAlpha = 1;
    };

    static void Describe(TypeBuilder<FadeTypewritePlayableAsset>& type);
    std::string textUi;  ///< Binding.
    std::string text;
    AnimationParameters parameters;
    std::string sampleText;
    /// The text in the player's language, when someone has set it; else the authored `text` is typed.
    void SetLocalisedText(std::string value) { localisedText = std::move(value); }
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;

    /// The text's alpha at that time of the clip, for a typewriter that has been typing for `typed` seconds and is
    /// `complete` or not. A fade of no length is over at once.
    static float Alpha(const AnimationParameters& parameters, float time, float typed, bool complete);

private:
    std::string localisedText;
};

/// Puts animators into a state, at its end, when the clip starts; with `setAndDisable` the animator then stops and
/// keeps that pose.
class SetAnimatorStatePlayableAsset final : public PlayableAsset {
public:
    struct AnimatorStateReference {
        static void Describe(TypeBuilder<AnimatorStateReference>& type);
        bool error = false;
        std::string animator;  ///< Binding.
        int layer = 0;
        std::string stateName;
        bool setAndDisable = false;
    };

    static void Describe(TypeBuilder<SetAnimatorStatePlayableAsset>& type);
    std::vector<AnimatorStateReference> animatorStates;
    bool initialised = false;
    int arraySize = 0;
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) override;
};

}  // namespace Kelvane::Timeline
