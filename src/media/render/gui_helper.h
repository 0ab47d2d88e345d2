#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Kelvane::Rendering {

/// Debug messages drawn with the immediate-mode GUI; call them from its pass (`ImmediateGui::Install`).
class GuiHelper {
public:
    /// The whole screen, taken the first time it is asked for.
    static const Rect& ScreenRect();
    /// White text in the middle of the screen.
    static void RenderGuiFullscreenMessage(const std::string& message, float fontSize = 36);
    /// White text in a box whose lower edge sits on the point of the world, as the main camera sees it.
    static void RenderGuiMessageAboveObject(const std::string& text, Vector3 objectWorldPosition);
};

/// Gives every mesh renderer below it one baked lightmap slot and offset, once, when the scene loads, then goes.
class LightmapMerger final : public Component {
public:
    static void Describe(TypeBuilder<LightmapMerger>& type);

    void OnEnabled() override;
    void OnFirstFrame() override;

    int lightMapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    /// For baking only.
    float scaleInLightmap = 1;
};

}  // namespace Kelvane::Rendering
