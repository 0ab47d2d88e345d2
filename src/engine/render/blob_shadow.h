#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// A soft dark spot on the ground under something that moves, which the shadow map leaves out. It shrinks and
/// fades as its object rises above `groundHeight`, and shows on the paths and floors that stand a hand's breadth above
/// that height. All of them are drawn in one call.
class BlobShadow final : public Component {
public:
    static void Describe(TypeBuilder<BlobShadow>& type);

    void OnEnabled() override;
    void OnDisabled() override;

    float radius = 0.45f;
    float opacity = 0.4f;
    float groundHeight = 0;
};

}  // namespace Engine
