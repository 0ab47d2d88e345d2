/*
 * Draws debug text boxes through the current immediate-mode GUI, and holds a component that copies
 * lightmap settings to the mesh renderers below it and then removes itself.
 */
#include "media/render/gui_helper.h"

#include "engine/canvas/immediate_gui.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/application.h"

namespace Kelvane::Rendering {

const Rect& GuiHelper::ScreenRect() {
    // The static is filled once, so a later change of screen size does not show in it.
    static const Rect screen = [] {
        const Vector2 size = App().Service<Input>().ScreenSize();
        return Rect{0, 0, size.x, size.y};
    }();
    return screen;
}

void GuiHelper::RenderGuiFullscreenMessage(const std::string& message, float fontSize) {
    ImmediateGui* gui = ImmediateGui::Current();
    if (!gui) return;
    // A copy, so the changes below do not reach the shared skin.
    GuiStyle style = gui->skin.box;
    style.fontSize = fontSize;
    style.centred = true;
    style.text = Colour::White();
    gui->Box(ScreenRect(), {message}, style);
}

void GuiHelper::RenderGuiMessageAboveObject(const std::string& text, Vector3 objectWorldPosition) {
    ImmediateGui* gui = ImmediateGui::Current();
    const Camera* camera = Camera::Main();
    if (!gui || !camera) return;
    GuiStyle style = gui->skin.box;
    style.centred = false;
    style.text = Colour::White();
    const Vector2 size = ImmediateGui::Measure({text}, style);
    const Vector3 point = camera->WorldToScreenPoint(objectWorldPosition);
    const float screenHeight = App().Service<Input>().ScreenSize().y;
    // Screen points count y upwards, the GUI downwards. On a screen 1000 high, a point at (400,
    // 300) with a 100 by 20 box gives x 350 and y 680, so the lower edge is at 700, level with the
    // point.
    gui->Box({point.x - size.x / 2, screenHeight - point.y - size.y, size.x, size.y}, {text}, style);
}

void LightmapMerger::Describe(TypeBuilder<LightmapMerger>& type) {
    type.Base<Component>()
        .Field("lightMapIndex", &LightmapMerger::lightMapIndex)
        .Field("lightmapScaleOffset", &LightmapMerger::lightmapScaleOffset)
        .Field("scaleInLightmap", &LightmapMerger::scaleInLightmap);
}

void LightmapMerger::OnEnabled() {
    // -1, the default, means that no slot was assigned, and the renderers keep their own values.
    if (lightMapIndex == -1) return;
    for (MeshRenderer* renderer : GetObject().GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->lightmapIndex = lightMapIndex;
        renderer->lightmapScaleOffset = lightmapScaleOffset;
    }
    // The renderer bakes no global illumination, so there are no materials of it to refresh.
}

void LightmapMerger::OnFirstFrame() {
    // Removes only this component; the object and the values copied to its renderers stay.
    Destroy(*this);
}

}  // namespace Kelvane::Rendering
