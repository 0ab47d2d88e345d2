#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace Engine {

/// The values that clips write to the objects below one player, blended by weight. Each clip is bound to the objects
/// once, when first sampled; a curve whose object or field cannot be found is left out, with a warning.
class Pose {
public:
    explicit Pose(SceneObject& root) : root(&root) {}

    /// Starts a new pose, in which nothing is written yet. `Apply` writes to the objects found alive here.
    void Clear();
    /// Adds the clip's values at that time, by weight.
    void Add(const std::shared_ptr<const AnimationClip>& clip, float time, float weight);
    /// Writes what was added. A value that clips gave a total weight below one keeps the rest of its present one.
    void Apply();
    /// Asks for what the next pose reads to be fetched ahead: the lists, or else the objects written last time.
    void Prefetch(bool objects) const;
    /// Forgets the bindings, for when objects below the player have changed.
    void Unbind();

private:
    enum class Kind { Position, Rotation, Scale, Active, Field };

    /// Where a field lies: kept apart from the channels, which stay small since every frame walks them.
    struct Field {
        Ref<Component> component;
        std::vector<const Member*> members;  ///< The field, then fields within it.
        bool operator==(const Field&) const = default;
    };

    struct Channel {
        int target = -1;
        Kind kind = Kind::Position;
        int axis = 0;
        int field = -1;
        float sum = 0, weight = 0;
    };

    struct Target {
        Ref<SceneObject> object;
        SceneObject* live = nullptr;  ///< The object, or null once it is gone, as found for this pose.
        Vector3 restEuler{0};         ///< For Euler angles that no curve drives.
        std::array<int, 3> rotation = {-1, -1, -1};
        bool rotated = false;  ///< Whether any of `rotation` is a channel.
    };

    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> channels;  ///< One for each curve; -1 for one left out.
    };

    const Binding& Bind(const std::shared_ptr<const AnimationClip>& clip);
    int FindChannel(const ClipCurve& curve);
    int FindTarget(SceneObject& object);
    static void WriteField(const Field& field, float value);

    Ref<SceneObject> root;
    std::vector<Target> targets;
    std::vector<Channel> channels;
    std::vector<Field> fields;
    std::vector<Binding> bindings;
    std::size_t last = 0;  ///< The binding found last, tried first.
};

}  // namespace Engine
