/*
 * Turns authored timeline clips into the behaviours that run them. CreatePlayable of each asset
 * resolves its binding names through the director and hands the results, with copies of its
 * settings, to a playable from the unnamed namespace. The playable acts when its clip starts, and
 * for bars and fades also on every prepared frame and when the clip pauses. Targets are kept as
 * Ref and checked before use, because they may be destroyed between building and playing. Some
 * assets return null when a binding is missing, while others build a playable that skips what it
 * lacks. The timing sums are static functions that depend only on their arguments.
 */
#include "media/timeline/timeline_clips.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/maths.h"
#include "engine/scene/application.h"
#include "engine/scene/resources.h"
#include "framework/hierarchy/hierarchy_helper.h"
#include "framework/hierarchy/initialiser.h"
#include "framework/notifications/notification_manager.h"
#include "ui/widgets/text/typewrite.h"

namespace Kelvane::Timeline {

namespace {

/// A share of a span; a span of no length is over at once.
float Share(float part, float whole) {
    // The test also keeps a zero length out of the division. A part of 0.25 in a whole of 0.5
    // gives 0.5, and a part beyond the whole stays at 1.
    return whole > 0 ? std::clamp(part / whole, 0.f, 1.f) : 1.f;
}

// Sets the animator once; nothing here restores its earlier state when the clip ends.
class AnimatorEnablePlayable final : public PlayableBehaviour {
public:
    AnimatorEnablePlayable(Animator& setAnimator, bool setToEnable) : animator(&setAnimator), toEnable(setToEnable) {}
    void OnBehaviourPlay() override {
        if (Animator* target = animator.Get()) target->SetEnabled(toEnable);
    }

private:
    Ref<Animator> animator;
    bool toEnable;
};

// Moves both bars or neither. An offset of 0 is a bar fully in view, and a whole bar height is
// fully out.
class CutsceneBarsPlayable final : public PlayableBehaviour {
public:
    using EaseType = CutsceneBarsPlayableAsset::EaseType;

    CutsceneBarsPlayable(EaseType setEase, RectTransform* top, RectTransform* bottom, float setDuration, bool in,
                         bool out)
        : easeType(setEase), topBar(top), bottomBar(bottom), duration(setDuration), slideIn(in), slideOut(out) {
        valid = top && bottom;
        if (valid) {
            // Heights are taken once, when the clip is built, so a later resize of a bar does not
            // change how far it slides.
            topHeight = top->SizeDelta().y;
            bottomHeight = bottom->SizeDelta().y;
        }
    }
    void OnBehaviourPlay() override { Show(true); }
    void OnBehaviourPause(bool) override { Show(false); }
    void PrepareFrame(double time, double clipDuration) override {
        if (!valid || !topBar || !bottomBar) return;
        const float out = CutsceneBarsPlayableAsset::BarsOut(
            easeType, static_cast<float>(time), static_cast<float>(clipDuration), duration, slideIn, slideOut);
        // Opposite signs send the bars apart: at 0.25 out, bars 100 high sit at +25 and -25.
        Place(*topBar, out * topHeight);
        Place(*bottomBar, -out * bottomHeight);
    }

private:
    static void Place(RectTransform& bar, float y) { bar.SetAnchoredPosition({bar.AnchoredPosition().x, y}); }
    // Switches the parent of the top bar, which holds the bottom bar too, and puts both back to
    // offset 0. On play this is where they stay until the first PrepareFrame places them.
    void Show(bool shown) {
        if (!valid || !topBar || !bottomBar) return;
        if (SceneObject* parent = topBar->GetObject().Parent()) parent->SetActive(shown);
        Place(*topBar, 0);
        Place(*bottomBar, 0);
    }

    EaseType easeType;
    Ref<RectTransform> topBar, bottomBar;
    float duration, topHeight = 0, bottomHeight = 0;
    bool slideIn, slideOut, valid;
};

class DestroyObjectsPlayable final : public PlayableBehaviour {
public:
    explicit DestroyObjectsPlayable(std::vector<Ref<SceneObject>> objects) : objectsToDestroy(std::move(objects)) {}
    void OnBehaviourPlay() override {
        // Taken by reference so that clearing the entry reaches the stored list; playing the clip
        // again then finds nothing left to destroy. Names that did not resolve are empty from the
        // start and are skipped the same way.
        for (Ref<SceneObject>& object : objectsToDestroy) {
            if (SceneObject* alive = object.Get()) Hierarchy::HierarchyHelper::Destroy(alive);
            object = nullptr;
        }
        // What only the destroyed objects used goes with them.
        App().GetResources().UnloadUnused();
    }

private:
    std::vector<Ref<SceneObject>> objectsToDestroy;
};

// Blends from the source colour at curve value 0 to the destination colour at 1. The image's
// parent is shown for the length of the clip and hidden after it.
class FadeToBlackPlayable final : public PlayableBehaviour {
public:
    FadeToBlackPlayable(Curve curve, Image* image, Colour source, Colour destination, Colour reset)
        : fadeCurve(std::move(curve)),
          fadeUi(image),
          sourceColor(source),
          destinationColor(destination),
          resetColor(reset) {}
    void OnBehaviourPlay() override {
        if (Image* image = fadeUi.Get()) {
            if (SceneObject* parent = image->GetObject().Parent()) parent->SetActive(true);
        }
    }
    void PrepareFrame(double time, double duration) override {
        Image* image = fadeUi.Get();
        if (!image) return;
        // The curve is read by share of the clip, not by seconds: 1 second into a 2 second clip
        // reads it at 0.5. A clip of no length reads its end. The outer clamp holds a custom curve
        // that overshoots between the two colours.
        const float at =
            std::clamp(fadeCurve.Evaluate(Share(static_cast<float>(time), static_cast<float>(duration))), 0.f, 1.f);
        image->SetColour(
            Colour(Lerp(sourceColor.r, destinationColor.r, at), Lerp(sourceColor.g, destinationColor.g, at),
                   Lerp(sourceColor.b, destinationColor.b, at), Lerp(sourceColor.a, destinationColor.a, at)));
    }
    void OnBehaviourPause(bool) override {
        Image* image = fadeUi.Get();
        if (!image) return;
        // Sets the colour before hiding, so the next showing starts from the reset colour until
        // its first frame is prepared.
        image->SetColour(resetColor);
        if (SceneObject* parent = image->GetObject().Parent()) parent->SetActive(false);
    }

private:
    Curve fadeCurve;
    Ref<Image> fadeUi;
    Colour sourceColor, destinationColor, resetColor;
};

// Runs on two clocks: the typing advances by the application's frame time, while the alpha follows
// the time of the clip.
class FadeTypewritePlayable final : public PlayableBehaviour {
public:
    using Parameters = FadeTypewritePlayableAsset::AnimationParameters;

    FadeTypewritePlayable(Text* text, std::string setText, Parameters setParameters)
        : textUi(text), fullText(std::move(setText)), parameters(setParameters) {}
    void OnBehaviourPlay() override {
        if (fullText.empty()) return;
        // Replaces any typewriter from an earlier play, so the text starts again from its first
        // letter. An empty text makes none, and PrepareFrame then leaves the UI text as it was.
        typewrite.emplace(fullText, parameters.letterPause);
        typewrite->Play();
    }
    void PrepareFrame(double time, double) override {
        Text* text = textUi.Get();
        if (!typewrite || !text) return;
        typewrite->EngineFrame(App().Time().DeltaTime());
        text->SetText(typewrite->Text());
        // Starts from the current colour so that only the alpha changes and the authored tint
        // stays.
        Colour colour = text->GetColour();
        colour.a = FadeTypewritePlayableAsset::Alpha(parameters, static_cast<float>(time), typewrite->TotalDuration(),
                                                     typewrite->Complete());
        text->SetColour(colour);
    }
    void OnBehaviourPause(bool evaluating) override {
        if (typewrite) typewrite->Stop();
        Text* text = textUi.Get();
        // The text is made invisible only when the pause comes with `evaluating`; otherwise it
        // keeps the alpha of its last frame.
        if (evaluating && text) {
            Colour colour = text->GetColour();
            colour.a = 0;
            text->SetColour(colour);
        }
    }
    void OnPlayableDestroy() override { typewrite.reset(); }

private:
    Ref<Text> textUi;
    std::string fullText;
    Parameters parameters;
    std::optional<AnimationTypewrite> typewrite;
};

class SetAnimatorStatePlayable final : public PlayableBehaviour {
public:
    struct AnimatorState {
        Ref<Animator> animator;
        int layer;
        std::string stateName;
        bool setAndDisable;
    };

    explicit SetAnimatorStatePlayable(std::vector<AnimatorState> setStates) : states(std::move(setStates)) {}
    void OnBehaviourPlay() override {
        for (const AnimatorState& state : states) {
            Animator* animator = state.animator.Get();
            if (!animator) continue;
            animator->GetObject().SetActive(true);
            // The order matters. The object is activated first, the state is entered at its end,
            // and Update applies that pose while the animator is still enabled. Disabling it any
            // earlier could leave the old pose in place.
            animator->Play(state.stateName, state.layer, 1);
            animator->Update(1);
            if (state.setAndDisable) animator->SetEnabled(false);
        }
    }

private:
    std::vector<AnimatorState> states;
};

class LegacyAnimationPlayable final : public PlayableBehaviour {
public:
    LegacyAnimationPlayable(ClipPlayer& player, std::string name)
        : legacyAnimation(&player), animationName(std::move(name)) {}
    void OnBehaviourPlay() override {
        if (ClipPlayer* player = legacyAnimation.Get()) player->Play(animationName);
    }

private:
    Ref<ClipPlayer> legacyAnimation;
    std::string animationName;
};

// Owns its notification and passes it by reference, so the same one can be sent again if the clip
// replays. The manager is looked up at the moment of playing, not when the clip is built.
class NotificationTriggerPlayable final : public PlayableBehaviour {
public:
    NotificationTriggerPlayable(Hierarchy::Initialiser& setInitialiser, std::unique_ptr<INotification> setNotification)
        : initialiser(&setInitialiser), notification(std::move(setNotification)) {}
    void OnBehaviourPlay() override {
        if (Hierarchy::Initialiser* target = initialiser.Get()) {
            target->GetManager<NotificationManagement::NotificationManager>().Trigger(*notification);
        }
    }

private:
    Ref<Hierarchy::Initialiser> initialiser;
    std::unique_ptr<INotification> notification;
};

}  // namespace

void AnimatorEnablePlayableAsset::Describe(TypeBuilder<AnimatorEnablePlayableAsset>& type) {
    type.Base<PlayableAsset>()
        .Field("animatorBehaviour", &AnimatorEnablePlayableAsset::animatorBehaviour)
        .Field("toEnable", &AnimatorEnablePlayableAsset::toEnable);
}

std::unique_ptr<PlayableBehaviour> AnimatorEnablePlayableAsset::CreatePlayable(PlayableDirector& director) {
    Animator* animator = director.Resolve<Animator>(animatorBehaviour);
    if (!animator) return nullptr;
    return std::make_unique<AnimatorEnablePlayable>(*animator, toEnable);
}

void CutsceneBarsPlayableAsset::Describe(TypeBuilder<CutsceneBarsPlayableAsset>& type) {
    type.Base<PlayableAsset>()
        .Field("easingType", &CutsceneBarsPlayableAsset::easingType)
        .Field("easingDuration", &CutsceneBarsPlayableAsset::easingDuration)
        .Field("barsRoot", &CutsceneBarsPlayableAsset::barsRoot)
        .Field("slideIn", &CutsceneBarsPlayableAsset::slideIn)
        .Field("slideOut", &CutsceneBarsPlayableAsset::slideOut);
}

float CutsceneBarsPlayableAsset::BarsOut(EaseType ease, float time, float clipDuration, float easing, bool in,
                                         bool out) {
    const float remaining = clipDuration - time;
    // The closing ramp wins where the two overlap: in a 1.5 second clip with 1 second of easing,
    // it takes over from 0.5 seconds on.
    const bool closing = remaining <= easing;
    const float a = closing ? remaining : time;
    // Between the ramps the bars rest fully in. The next test gives the same answer for a slide
    // that is switched off, so the bars then appear or vanish without moving.
    if (a > easing) return 0;
    if (!(closing ? out : in)) return 0;
    // x falls from 1 to 0 while opening but rises from 0 to 1 while closing, so the eases swap to
    // keep the same pace in time. With EaseIn over 1 second, a quarter second into the opening x
    // is 0.75 and the bars are 0.5625 out, having moved 0.4375; a quarter second into the closing
    // x is 0.25, and 0.25 * 1.75 is again 0.4375.
    if (closing && ease == EaseType::EaseIn) {
        ease = EaseType::EaseOut;
    } else if (closing && ease == EaseType::EaseOut) {
        ease = EaseType::EaseIn;
    }
    // With no easing time the bars are already where the ramp ends.
    const float x = 1 - Share(a, easing);
    // The halves of EaseInOut meet at 0.5, where both formulas give 0.5. At x = 0.75 the second
    // gives 0.75 * 2.5 - 1 = 0.875.
    switch (ease) {
        case EaseType::EaseIn: return x * x;
        case EaseType::EaseOut: return x * (2 - x);
        case EaseType::EaseInOut: return x < 0.5f ? 2 * x * x : x * (4 - 2 * x) - 1;
        default: return x;
    }
}

std::unique_ptr<PlayableBehaviour> CutsceneBarsPlayableAsset::CreatePlayable(PlayableDirector& director) {
    SceneObject* root = director.Resolve<SceneObject>(barsRoot);
    // Only a missing root yields no playable. With fewer than two children, or a child without a
    // rectangle, one is still made, but it shows and moves nothing.
    if (!root) return nullptr;
    const auto& children = root->Children();
    RectTransform* top = children.size() > 0 ? children[0]->GetComponent<RectTransform>() : nullptr;
    RectTransform* bottom = children.size() > 1 ? children[1]->GetComponent<RectTransform>() : nullptr;
    // Kept on the asset as a record of the last build; the playable holds references of its own.
    topBar = top;
    bottomBar = bottom;
    return std::make_unique<CutsceneBarsPlayable>(easingType, top, bottom, easingDuration, slideIn, slideOut);
}

void DestroyObjectsPlayableAsset::Describe(TypeBuilder<DestroyObjectsPlayableAsset>& type) {
    type.Base<PlayableAsset>().Field("objectsToDestroy", &DestroyObjectsPlayableAsset::objectsToDestroy);
}

std::unique_ptr<PlayableBehaviour> DestroyObjectsPlayableAsset::CreatePlayable(PlayableDirector& director) {
    std::vector<Ref<SceneObject>> objects;
    // Looked up when the clip is built, so an object that comes into being later under that name
    // is not destroyed.
    for (const std::string& name : objectsToDestroy) objects.emplace_back(director.Resolve<SceneObject>(name));
    return std::make_unique<DestroyObjectsPlayable>(std::move(objects));
}

void FadeToBlackPlayableAsset::Describe(TypeBuilder<FadeToBlackPlayableAsset>& type) {
    type.Base<PlayableAsset>()
        .Field("fadeUi", &FadeToBlackPlayableAsset::fadeUi)
        .Field("sourceColor", &FadeToBlackPlayableAsset::sourceColor)
        .Field("destinationColor", &FadeToBlackPlayableAsset::destinationColor)
        .Field("resetColor", &FadeToBlackPlayableAsset::resetColor)
        .Field("fadeType", &FadeToBlackPlayableAsset::fadeType)
        .Field("fadeCurve", &FadeToBlackPlayableAsset::fadeCurve);
}

// Curves run from 0, the source colour, to 1, the destination. FadeFromBlack therefore begins at
// the destination colour and ends at the source, and the last two presets reach their turning
// point halfway through the clip.
Curve FadeToBlackPlayableAsset::CurveOf(FadeType type, const Curve& custom) {
    switch (type) {
        case FadeType::FadeToBlack: return Curve::Linear(0, 0, 1, 1);
        case FadeType::FadeFromBlack: return Curve::Linear(0, 1, 1, 0);
        case FadeType::FadeToFrom: return Curve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
        case FadeType::FadeFromTo: return Curve{{{0, 1, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 0, 0}}};
        default: return custom;
    }
}

std::unique_ptr<PlayableBehaviour> FadeToBlackPlayableAsset::CreatePlayable(PlayableDirector& director) {
    // Writes the chosen curve back to the asset: a preset replaces whatever `fadeCurve` held, and
    // only Custom keeps it.
    fadeCurve = CurveOf(fadeType, fadeCurve);
    return std::make_unique<FadeToBlackPlayable>(fadeCurve, director.Resolve<Image>(fadeUi), sourceColor,
                                                 destinationColor, resetColor);
}

void LegacyAnimationPlayableAsset::Describe(TypeBuilder<LegacyAnimationPlayableAsset>& type) {
    type.Base<PlayableAsset>()
        .Field("legacyAnimation", &LegacyAnimationPlayableAsset::legacyAnimation)
        .Field("animationName", &LegacyAnimationPlayableAsset::animationName);
}

std::unique_ptr<PlayableBehaviour> LegacyAnimationPlayableAsset::CreatePlayable(PlayableDirector& director) {
    ClipPlayer* player = director.Resolve<ClipPlayer>(legacyAnimation);
    // A player without a clip name has nothing to play, so either one missing means no playable.
    if (!player || animationName.empty()) return nullptr;
    return std::make_unique<LegacyAnimationPlayable>(*player, animationName);
}

void NotificationTriggerPlayableAsset::Describe(TypeBuilder<NotificationTriggerPlayableAsset>& type) {
    type.Base<PlayableAsset>()
        .Field("initialiser", &NotificationTriggerPlayableAsset::initialiser)
        .Field("notification", &NotificationTriggerPlayableAsset::notification);
}

std::unique_ptr<PlayableBehaviour> NotificationTriggerPlayableAsset::CreatePlayable(PlayableDirector& director) {
    auto* found = director.Resolve<Hierarchy::Initialiser>(initialiser);
    if (!found) return nullptr;
    // The timeline is identified by the name of the director's object, read at build time;
    // renaming the object later does not change the id sent.
    const std::string id = director.GetObject().Name();
    std::unique_ptr<INotification> made;
    if (notification == NotificationType::TimelineEnd) {
        made = std::make_unique<NotificationTimelineEnd>(id);
    } else {
        made = std::make_unique<NotificationTimelineStart>(id);
    }
    return std::make_unique<NotificationTriggerPlayable>(*found, std::move(made));
}

void FadeTypewritePlayableAsset::AnimationParameters::Describe(TypeBuilder<AnimationParameters>& type) {
    type.Field("letterPause", &AnimationParameters::letterPause)
        .Field("fadeInTime", &AnimationParameters::fadeInTime)
        .Field("readDelay", &AnimationParameters::readDelay)
        .Field("fadeOutTime", &AnimationParameters::fadeOutTime)
        .Field("targetAlpha", &AnimationParameters::targetAlpha);
}

void FadeTypewritePlayableAsset::Describe(TypeBuilder<FadeTypewritePlayableAsset>& type) {
    type.Base<PlayableAsset>()
        .Field("textUi", &FadeTypewritePlayableAsset::textUi)
        .Field("text", &FadeTypewritePlayableAsset::text)
        .Field("parameters", &FadeTypewritePlayableAsset::parameters)
        .Field("sampleText", &FadeTypewritePlayableAsset::sampleText);
}

// With the default parameters and 1 second of typing, the alpha reaches 0.5 at 0.25 seconds and 1
// at 0.5, holds until 3, and is back to 0.5 at 3.25.
float FadeTypewritePlayableAsset::Alpha(const AnimationParameters& parameters, float time, float typed, bool complete) {
    // A short text typed in 0.2 seconds still counts as shown only after the 0.5 second fade in,
    // so the reading delay does not start during that fade.
    const float shown = std::max(typed, parameters.fadeInTime);
    // Until the typing is complete the fade out cannot start, however late the clip's time is.
    if (complete && time > shown + parameters.readDelay) {
        return Lerp(parameters.targetAlpha, 0.f, Share(time - shown - parameters.readDelay, parameters.fadeOutTime));
    }
    return Lerp(0.f, parameters.targetAlpha, Share(time, parameters.fadeInTime));
}

std::unique_ptr<PlayableBehaviour> FadeTypewritePlayableAsset::CreatePlayable(PlayableDirector& director) {
    // Nothing sets the text in the player's language yet, so the authored text stands in for it.
    return std::make_unique<FadeTypewritePlayable>(director.Resolve<Text>(textUi),
                                                   localisedText.empty() ? text : localisedText, parameters);
}

void SetAnimatorStatePlayableAsset::AnimatorStateReference::Describe(TypeBuilder<AnimatorStateReference>& type) {
    type.Field("error", &AnimatorStateReference::error)
        .Field("animator", &AnimatorStateReference::animator)
        .Field("layer", &AnimatorStateReference::layer)
        .Field("stateName", &AnimatorStateReference::stateName)
        .Field("setAndDisable", &AnimatorStateReference::setAndDisable);
}

void SetAnimatorStatePlayableAsset::Describe(TypeBuilder<SetAnimatorStatePlayableAsset>& type) {
    type.Base<PlayableAsset>()
        .Field("animatorStates", &SetAnimatorStatePlayableAsset::animatorStates)
        .Field("initialised", &SetAnimatorStatePlayableAsset::initialised)
        .Field("arraySize", &SetAnimatorStatePlayableAsset::arraySize);
}

std::unique_ptr<PlayableBehaviour> SetAnimatorStatePlayableAsset::CreatePlayable(PlayableDirector& director) {
    // Records the list's size on the first build only, even for an empty list; later builds leave
    // `arraySize` alone.
    if (!initialised) {
        initialised = true;
        arraySize = static_cast<int>(animatorStates.size());
    }
    if (animatorStates.empty()) return nullptr;
    std::vector<SetAnimatorStatePlayable::AnimatorState> states;
    for (const AnimatorStateReference& reference : animatorStates) {
        // An animator that does not resolve still takes its place in the list as an empty
        // reference, and is passed over when the clip plays.
        states.push_back({Ref<Animator>(director.Resolve<Animator>(reference.animator)), reference.layer,
                          reference.stateName, reference.setAndDisable});
    }
    return std::make_unique<SetAnimatorStatePlayable>(std::move(states));
}

}  // namespace Kelvane::Timeline
