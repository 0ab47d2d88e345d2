#pragma once

#include <memory>
#include <string_view>

#include "data/scenes/scene_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "framework/managed/managed_object.h"

namespace Kelvane::Hierarchy {
class SceneInitialiser;
}

namespace Kelvane::Ui {

class UiRenderTexture;

/// Draws objects off screen into textures when asked: an object template seen through a camera, or a UI template
/// on a canvas of its own. It keeps a hidden scene with one disabled camera and one canvas on the "RenderTexture"
/// layer from the first target until the last is released. Acquired at start-up; idle until a target is made.
class UiRenderTextureManager final : public Manager {
public:
    static constexpr std::string_view RenderLayerName = "RenderTexture";

    static void Describe(TypeBuilder<UiRenderTextureManager>& type) { type.Base<Manager>(); }

    /// A new target in the hidden scene, inactive until it renders. `persistDeactivate` keeps it when the manager
    /// is deactivated. Throws `InvalidOperationError` when the render layer has no name.
    UiRenderTexture& CreateRenderTexture(bool ui, bool persistDeactivate);
    /// Puts an instance of the target's template under it, on the render layer, and answers it.
    SceneObject& SetupRenderTexture(UiRenderTexture& target);
    /// Draws the target into its texture now.
    void Render(UiRenderTexture& target);
    /// Ends the target, and the hidden scene with the last one.
    void Release(UiRenderTexture& target);

    bool Prepared() const { return scene != nullptr; }
    Camera* RenderCamera() const { return renderCamera.Get(); }
    Canvas* RenderCanvas() const { return renderCanvas.Get(); }
    int RenderLayer() const { return renderLayer; }
    /// The scene start-up that acquired the manager, and its scene manager. Throw `InvalidOperationError` when the
    /// manager was acquired by another kind of start-up.
    Hierarchy::SceneInitialiser& GetSceneInitialiser() const;
    SceneManager& GetSceneManager() const;

private:
    void Prepare();
    void Finish();

    std::shared_ptr<IScene> scene;
    Ref<Camera> renderCamera;
    Ref<Canvas> renderCanvas;
    int renderLayer = -1;
};

/// One off-screen picture: what is drawn, from where, and the texture it is drawn into. Made by the manager; each
/// set-up replaces the texture and the instance. The texture outlives the target.
class UiRenderTexture final : public ManagedBehaviour<UiRenderTextureManager> {
public:
    static void Describe(TypeBuilder<UiRenderTexture>& type) { type.Base<ManagedBehaviour<UiRenderTextureManager>>(); }

    /// Perspective. Each throws `InvalidOperationError` for the other kind of target.
    void Setup(int width, int height, const SceneObject& target, Vector3 offset, Quaternion rotation, float nearClip,
               float farClip, float fieldOfView);
    void SetupOrthographic(int width, int height, const SceneObject& target, Vector3 offset, Quaternion rotation,
                           float nearClip, float farClip, float size);
    void SetupUi(int width, int height, const SceneObject& target);
    void ConfigureForUi() { ui = true; }
    void Render();
    /// Renders, releases the target and answers the texture.
    std::shared_ptr<Texture> RenderAndRelease();

    void OnShutdown() override;

    /// What `Render` reads; set up by the set-ups above, and open to change between renders.
    const SceneObject* Prefab() const { return prefab; }
    void SetPrefab(const SceneObject* value) { prefab = value; }
    Vector3 Offset() const { return offset; }
    void SetOffset(Vector3 value) { offset = value; }
    Quaternion Rotation() const { return rotation; }
    void SetRotation(Quaternion value) { rotation = value; }
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    /// Half the height of the orthographic view.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }
    float Near() const { return nearClip; }
    void SetNear(float value) { nearClip = value; }
    float Far() const { return farClip; }
    void SetFar(float value) { farClip = value; }
    /// The vertical field of view, in degrees.
    float Fov() const { return fov; }
    void SetFov(float value) { fov = value; }
    SceneObject* PrefabInstance() const { return prefabInstance.Get(); }
    void SetPrefabInstance(SceneObject* value) { prefabInstance = value; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }
    bool Ui() const { return ui; }
    void SetUi(bool value) { ui = value; }

private:
    void CommonSetup(int width, int height, const SceneObject& target, Vector3 newOffset, Quaternion newRotation,
                     float newNear, float newFar);

    const SceneObject* prefab = nullptr;
    Vector3 offset{0};
    Quaternion rotation{1, 0, 0, 0};
    bool orthographic = false;
    float orthographicSize = 5;
    float nearClip = 0.3f, farClip = 1000, fov = 60;
    Ref<SceneObject> prefabInstance;
    std::shared_ptr<Texture> texture;
    bool ui = false;
};

void RegisterRenderTexture();

}  // namespace Kelvane::Ui
