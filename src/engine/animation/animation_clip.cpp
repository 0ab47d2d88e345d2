#include "engine/animation/animation_clip.h"

#include <any>

namespace Engine {

void ClipCurve::Describe(TypeBuilder<ClipCurve>& type) {
    type.Field("path", &ClipCurve::path).Field("property", &ClipCurve::property).Field("curve", &ClipCurve::curve);
}

void ClipEvent::Describe(TypeBuilder<ClipEvent>& type) {
    type.Field("time", &ClipEvent::time).Field("method", &ClipEvent::method).Field("text", &ClipEvent::text);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Base<DataAsset>()
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
}

void AnimationClip::AddCurve(ClipCurve curve) {
    curves.push_back(std::move(curve));
    Settle();
}

void AnimationClip::AddEvent(ClipEvent event) {
    events.push_back(std::move(event));
    Settle();
}

void AnimationClip::OnAfterRestoring() {
    Settle();
}

void AnimationClip::Settle() {
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    if (length > 0) {
        for (ClipEvent& event : events) event.time = Clamp(event.time, 0, length);
        return;
    }
    float end = 0;
    for (const ClipCurve& curve : curves) end = std::max(end, curve.curve.EndTime());
    for (const ClipEvent& event : events) end = std::max(end, event.time);
    length = end;
}

void PassEvents(const std::shared_ptr<const AnimationClip>& clip, double from, double to, SceneObject& object,
                std::vector<PassedEvent>& passed) {
    if (!clip || clip->Events().empty() || !(to > from)) return;
    const double length = clip->Length();
    const auto pass = [&](const ClipEvent& event) { passed.push_back({&object, &event, clip}); };
    if (!clip->Loops() || length <= 0) {
        for (const ClipEvent& event : clip->Events()) {
            if (event.time >= from && (event.time < to || to >= length)) pass(event);
        }
        return;
    }
    // Each lap passes the events at its own times; one at the very end of a lap comes with the next lap's start.
    for (double lap = std::max(0.0, std::floor(from / length) - 1); lap * length < to; ++lap) {
        for (const ClipEvent& event : clip->Events()) {
            const double at = lap * length + event.time;
            if (at >= from && at < to) pass(event);
        }
    }
}

void SendEvents(std::vector<PassedEvent>& passed) {
    for (const PassedEvent& item : passed) {
        if (!item.object) continue;
        const std::vector<Component*> components(item.object->Components().begin(), item.object->Components().end());
        const Ref<SceneObject> object = item.object;
        for (Component* component : components) {
            const Ref<Component> alive = component;
            if (!alive || !object) continue;
            Guarded(component, [&] {
                const Instance instance = Instance::Of(*component);
                std::array<std::any, 1> argument{item.event->text.value_or(std::string())};
                if (item.event->text && TryInvoke(instance, item.event->method, argument)) return;
                if (TryInvoke(instance, item.event->method)) return;
                if (!item.event->text) TryInvoke(instance, item.event->method, argument);
            });
        }
    }
    passed.clear();
}

}  // namespace Engine
