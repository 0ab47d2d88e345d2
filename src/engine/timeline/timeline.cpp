/*
 * Runs a timeline's clips against a clock and tells their behaviours when a span begins, advances
 * and ends. Play and Evaluate both go through Advance: Play builds afresh and lets EngineFrame
 * move the time on, while Evaluate samples one moment from what is already built. Release pairs a
 * begun span with a pause before the behaviour is destroyed.
 */
#include "engine/timeline/timeline.h"

#include "engine/scene/application.h"

namespace Engine {

void PlayableAsset::Describe(TypeBuilder<PlayableAsset>& type) {
    type.Base<DataAsset>();
}

void TimelineClip::Describe(TypeBuilder<TimelineClip>& type) {
    type.Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("asset", &TimelineClip::asset);
}

void TimelineAsset::Describe(TypeBuilder<TimelineAsset>& type) {
    type.Base<DataAsset>().Field("clips", &TimelineAsset::clips);
}

// The latest end counts, whatever the order of the clips: spans 1 to 5 and 0 to 2 give 5, and an
// empty timeline gives 0.
double TimelineAsset::Duration() const {
    double end = 0;
    for (const TimelineClip& clip : clips) end = std::max(end, clip.start + clip.duration);
    return end;
}

void PlayableDirector::Describe(TypeBuilder<PlayableDirector>& type) {
    type.Base<Component>()
        .Field("timeline", &PlayableDirector::timeline)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("bindings", &PlayableDirector::bindings);
}

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() {
    Release();
}

void PlayableDirector::Build() {
    Release();
    if (!timeline) return;
    for (const TimelineClip& clip : timeline->clips) {
        if (!clip.asset) continue;
        // The entry points into the timeline's own clip list, so that list must not be changed
        // while entries are running.
        running.push_back({&clip, clip.asset->CreatePlayable(*this)});
    }
}

void PlayableDirector::Release() {
    for (Running& each : running) {
        if (!each.behaviour) continue;
        if (each.active) each.behaviour->OnBehaviourPause(false);
        each.behaviour->OnPlayableDestroy();
    }
    running.clear();
}

void PlayableDirector::Play() {
    Build();
    time = 0;
    lastAdvance = -1;
    playing = true;
    Advance(0, false);
}

void PlayableDirector::Stop() {
    playing = false;
    Release();
}

void PlayableDirector::Evaluate(double at) {
    if (running.empty()) Build();
    time = at;
    // Set to the sampled time beforehand, so that a clip which has already ended does not count as
    // passed over.
    lastAdvance = at;
    Advance(at, true);
}

void PlayableDirector::Advance(double at, bool evaluating) {
    for (Running& each : running) {
        if (!each.behaviour) continue;
        const double local = at - each.clip->start;
        const bool inside = local >= 0 && local <= each.clip->duration;
        // A clip shorter than the frame, passed over whole since the last one, still plays once.
        const bool passed = !inside && local > each.clip->duration && lastAdvance < each.clip->start;
        // A clip from 1.00 lasting 0.01 lies between frames at 0.99 and 1.02: it is passed over,
        // gets its full length as the time, and begins and ends in this one call.
        if (inside || passed) {
            if (!std::exchange(each.active, true)) each.behaviour->OnBehaviourPlay();
            each.behaviour->PrepareFrame(inside ? local : each.clip->duration, each.clip->duration);
        }
        if (!inside && std::exchange(each.active, false)) each.behaviour->OnBehaviourPause(evaluating);
    }
    lastAdvance = at;
}

void PlayableDirector::OnEnabled() {
    if (playOnAwake && timeline) Play();
}

void PlayableDirector::OnDisabled() {
    Stop();
}

void PlayableDirector::EngineFrame() {
    if (!playing) return;
    time += App().Time().DeltaTime();
    const double end = timeline ? timeline->Duration() : 0;
    // A clip that reaches the end is still inside its span in this last Advance, and gets its
    // pause from Stop.
    if (time >= end) {
        // The last frame reaches the end exactly, so that clips finish where they are meant to.
        Advance(end, false);
        Stop();
        return;
    }
    Advance(time, false);
}

}  // namespace Engine
