#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/data_asset.h"

namespace Engine {

/// One keyed value of an object at or below whoever plays the clip. `path` names the object ("" for the player's own,
/// "Body/Arm"); `property` is "position.x", "rotation.y" (local Euler degrees), "scale.z", "active", or a registered
/// component field such as "Lamp.flashSeconds" or "Light.colour.a".
struct ClipCurve {
    static void Describe(TypeBuilder<ClipCurve>& type);

    std::string path;
    std::string property;
    Curve curve;
};

/// A method called by name on every component of the player's object when the clip passes `time`, with `text` as its
/// argument when given (methods without one are called too).
struct ClipEvent {
    static void Describe(TypeBuilder<ClipEvent>& type);

    float time = 0;
    std::string method;
    std::optional<std::string> text;
};

/// Keyed curves and events over a length of time, as content. Played by a `ClipPlayer` or an `Animator`.
class AnimationClip final : public DataAsset {
public:
    static void Describe(TypeBuilder<AnimationClip>& type);

    /// The authored length, or else the end of the last curve or event.
    float Length() const { return length; }
    bool Loops() const { return loop; }
    const std::vector<ClipCurve>& Curves() const { return curves; }
    /// In order of time.
    const std::vector<ClipEvent>& Events() const { return events; }

    void SetLength(float value) { length = value; }
    void SetLoops(bool value) { loop = value; }
    void AddCurve(ClipCurve curve);
    void AddEvent(ClipEvent event);

    void OnAfterRestoring() override;

private:
    void Settle();

    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;
};

/// An event that a clip passed, to be sent once the frame's poses are written.
struct PassedEvent {
    Ref<SceneObject> object;
    const ClipEvent* event = nullptr;
    std::shared_ptr<const AnimationClip> clip;  ///< Keeps the event alive.
};

/// Adds the events that playing from clip time `from` up to `to` passes, in order, each once. Times run on beyond the
/// length for a looping clip, which passes its events again on each lap; a clip that does not loop passes those at
/// its end once `to` reaches it.
void PassEvents(const std::shared_ptr<const AnimationClip>& clip, double from, double to, SceneObject& object,
                std::vector<PassedEvent>& passed);
/// Calls each event's method on every component of its object that is still there, in order.
void SendEvents(std::vector<PassedEvent>& passed);

}  // namespace Engine
