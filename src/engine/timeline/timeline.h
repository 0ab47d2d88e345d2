#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/scene_object.h"

namespace Engine {

class PlayableDirector;

/// What a clip does while a timeline plays, made from its asset when the director builds the timeline.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    /// The clip's span begins.
    virtual void OnBehaviourPlay() {}
    /// Each frame inside its span: seconds since its start, and its length.
    virtual void PrepareFrame(double /*time*/, double /*duration*/) {}
    /// Its span ends, or the director stops. `evaluating` when the director is being sampled by hand, not played.
    virtual void OnBehaviourPause(bool /*evaluating*/) {}
    /// Once, when the director lets go of it.
    virtual void OnPlayableDestroy() {}
};

/// A clip's settings, authored in a timeline. References to scene objects are binding names, which the director
/// resolves when it builds the clip.
class PlayableAsset : public DataAsset {
public:
    static void Describe(TypeBuilder<PlayableAsset>& type);
    /// None leaves the clip inert.
    virtual std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director) = 0;
};

struct TimelineClip {
    static void Describe(TypeBuilder<TimelineClip>& type);

    double start = 0;
    double duration = 1;
    std::shared_ptr<PlayableAsset> asset;
};

/// Clips on one time line. Its length ends with its last clip.
class TimelineAsset : public DataAsset {
public:
    static void Describe(TypeBuilder<TimelineAsset>& type);

    std::vector<TimelineClip> clips;
    double Duration() const;
};

/// Plays a timeline on game time from when it is enabled, if `playOnAwake`, or from `Play`, and stops at its end.
///
///     PlayableDirector: { timeline: cutscenes/intro, bindings: { bars: Canvas/Bars, fade: Canvas/Fade } }
class PlayableDirector final : public Component {
public:
    static void Describe(TypeBuilder<PlayableDirector>& type);
    PlayableDirector();
    ~PlayableDirector() override;

    std::shared_ptr<TimelineAsset> timeline;
    bool playOnAwake = true;
    OrderedMap<std::string, Ref<SceneObject>> bindings;

    /// The object bound to that name, or its component of that class; null when there is none.
    template <class T>
    T* Resolve(const std::string& name) const {
        const Ref<SceneObject>* found = bindings.Find(name);
        SceneObject* object = found ? found->Get() : nullptr;
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return object;
        } else {
            return object->GetComponent<T>();
        }
    }

    /// Builds the clips and plays from the start.
    void Play();
    /// Pauses the clips that are playing and lets go of them all.
    void Stop();
    bool IsPlaying() const { return playing; }
    double Time() const { return time; }
    /// Samples the timeline at that time without playing it.
    void Evaluate(double at);

    void OnEnabled() override;
    void OnDisabled() override;
    void EngineFrame() override;

private:
    struct Running {
        const TimelineClip* clip;
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool active = false;
    };

    void Build();
    void Release();
    void Advance(double at, bool evaluating);

    std::vector<Running> running;
    double time = 0;
    double lastAdvance = -1;  ///< The time last played or sampled.
    bool playing = false;
};

}  // namespace Engine
