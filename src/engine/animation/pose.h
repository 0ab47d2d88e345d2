#pragma once

#include <cstdint>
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
    /// Asks for what the next pose reads to be fetched ahead: the lists, or else what they point to, the objects
    /// written last time among it.
    void Prefetch(bool objects) const;
    /// Forgets the bindings, for when objects below the player have changed.
    void Unbind();

private:
    enum class Kind : std::uint8_t { Position, Rotation, Scale, Active, Field };

    /// Where a field lies: kept apart from the channels, which stay small since every frame walks them.
    struct Field {
        Ref<Component> component;
        std::vector<const Member*> members;  ///< The field, then fields within it.
        bool operator==(const Field&) const = default;
    };

    // Targets, channels and bindings are numbered in 16 bits, so that a figure's pose spans a few lines.
    using Index = std::int16_t;

    struct Channel {
        float sum = 0, weight = 0;
        Index target = -1;
        Index field = -1;
        Kind kind = Kind::Position;
        std::uint8_t axis = 0;
    };

    struct Target {
        Ref<SceneObject> object;
        SceneObject* live = nullptr;  ///< The object, or null once it is gone, as found for this pose.
        Vector3 restEuler{0};         ///< For Euler angles that no curve drives.
        std::array<Index, 3> rotation = {-1, -1, -1};
        bool rotated = false;  ///< Whether any of `rotation` is a channel.
    };

    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Index> channels;  ///< One for each curve; -1 for one left out.
    };

    const Binding& Bind(const std::shared_ptr<const AnimationClip>& clip);
    Index FindChannel(const ClipCurve& curve);
    Index FindTarget(SceneObject& object);
    static void WriteField(const Field& field, float value);

    Ref<SceneObject> root;
    std::vector<Target> targets;
    std::vector<Channel> channels;
    std::vector<Field> fields;
    std::vector<Binding> bindings;
    std::size_t last = 0;  ///< The binding found last, tried first.
};

}  // namespace Engine
