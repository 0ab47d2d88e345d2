/*
 * Draws object templates into textures through one hidden camera that all targets share.
 * `CreateRenderTexture` builds the hidden scene if there is none and adds an inactive target. One
 * of the target's set-ups then makes its texture and its instance, and `Render` switches the
 * target on, draws it and switches it off again. A set-up must therefore come before the first
 * render. Releasing the last target unloads the scene, and a later target builds it anew.
 */
#include "ui/widgets/images/render_texture.h"

#include "data/scenes/scene_initialiser.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/layers.h"

namespace Kelvane::Ui {

namespace {

// Setting a layer on the root alone would leave the children on theirs, where the camera's culling
// mask passes them over, so the whole tree is walked.
void SetLayerOfAll(SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (SceneObject* child : object.Children()) SetLayerOfAll(*child, layer);
}

}  // namespace

Hierarchy::SceneInitialiser& UiRenderTextureManager::GetSceneInitialiser() const {
    auto* initialiser = dynamic_cast<Hierarchy::SceneInitialiser*>(GetInitialiser());
    if (!initialiser) throw InvalidOperationError("UiRenderTextureManager needs a scene initialiser");
    return *initialiser;
}

SceneManager& UiRenderTextureManager::GetSceneManager() const {
    return GetSceneInitialiser().GetSceneManager();
}

void UiRenderTextureManager::Prepare() {
    // The layer is looked up before anything is created, so a failure leaves no stray objects and
    // `Prepared` still answers false.
    renderLayer = App().Service<LayerNames>().NameToLayer(RenderLayerName);
    if (renderLayer < 0) {
        throw InvalidOperationError("UiRenderTextureManager requires an assigned layer called \"RenderTexture\"");
    }
    SceneObject& cameraObject = SceneObject::Create("RenderTexture Camera");
    SceneObject& canvasObject = SceneObject::Create("RenderTexture Canvas");
    SceneObject* const roots[] = {&cameraObject, &canvasObject};
    scene = GetSceneManager().CreateScene("uirendertexturescene", true, roots);

    Camera& camera = cameraObject.AddComponent<Camera>();
    // While disabled, the camera draws only when `Render` asks. It clears to black with zero
    // alpha, so the texture stays transparent where nothing is drawn. The mask has a single bit:
    // layer 8 would give 256.
    camera.SetEnabled(false);
    camera.clear = Camera::Clear::Colour;
    camera.background = Colour(0, 0, 0, 0);
    camera.cullingMask = 1u << renderLayer;
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<GraphicRaycaster>();
    canvas.SetRenderMode(Canvas::RenderMode::Camera);
    canvas.SetWorldCamera(&camera);
    cameraObject.SetLayer(renderLayer);
    canvasObject.SetLayer(renderLayer);
    renderCamera = &camera;
    renderCanvas = &canvas;
}

UiRenderTexture& UiRenderTextureManager::CreateRenderTexture(bool ui, bool persistDeactivate) {
    if (!Prepared()) Prepare();
    SceneObject& object = scene->CreateSceneObject("RenderTexture Target");
    auto& target = object.AddComponent<UiRenderTexture>();
    if (ui) {
        target.ConfigureForUi();
        auto& rect = object.AddComponent<RectTransform>();
        object.SetParent(&renderCanvas->GetObject(), Keep::LocalPose);
        object.SetLocalScale(Vector3(1));
        object.SetLocalPosition(Vector3(0));
        rect.SetAnchoredPosition(Vector2(0));
        // Anchors from corner to corner with a zero size delta make the target fill the canvas,
        // whatever size that has.
        rect.SetAnchors(Vector2(0), Vector2(1));
        rect.SetPivot(Vector2(0.5f));
        rect.SetSizeDelta(Vector2(0));
    } else {
        // The target hangs under the camera with its local pose kept, so the offset given at
        // set-up counts from there.
        object.SetParent(&renderCamera->GetObject(), Keep::LocalPose);
    }
    object.SetLayer(renderLayer);
    // Targets share one camera and one layer, so each stays inactive outside its own draw.
    // Otherwise they would show up in one another's pictures.
    object.SetActive(false);
    RegisterManagedBehaviour<UiRenderTextureManager>(&target);
    if (persistDeactivate) PersistManagedObject(target);
    return target;
}

SceneObject& UiRenderTextureManager::SetupRenderTexture(UiRenderTexture& target) {
    SceneObject& holder = target.GetObject();
    // Prefab, offset and rotation are read here, once per set-up; `Render` does not look at them,
    // so a later change to one waits for the next call. The offset is added as it is, without
    // being turned by the holder's rotation.
    SceneObject& instance =
        Instantiate(Require(target.Prefab()), holder.Position() + target.Offset(), target.Rotation(), &holder);
    SetLayerOfAll(instance, renderLayer);
    return instance;
}

void UiRenderTextureManager::Render(UiRenderTexture& target) {
    Camera* camera = renderCamera.Get();
    if (!camera) return;
    target.GetObject().SetActive(true);
    // Each draw writes all these settings again, because the target drawn before may have left
    // different ones.
    camera->nearPlane = target.Near();
    camera->farPlane = target.Far();
    camera->targetTexture = target.GetTexture();
    camera->projection = target.Orthographic() ? Camera::Projection::Orthographic : Camera::Projection::Perspective;
    camera->orthographicSize = target.OrthographicSize();
    camera->fieldOfView = target.Fov();
    App().Service<Renderer>().DrawCameraNow(*camera);
    target.GetObject().SetActive(false);
}

void UiRenderTextureManager::Release(UiRenderTexture& target) {
    ReleaseManagedObject(target);
    // The target is released before the count is read, so zero means it was the last one.
    if (ManagedCount() == 0) Finish();
}

void UiRenderTextureManager::Finish() {
    if (Camera* camera = renderCamera.Get()) camera->targetTexture = nullptr;
    if (scene) scene->Unload(false);
    // Clearing the scene turns `Prepared` false, which makes the next `CreateRenderTexture` build
    // a new one.
    scene = nullptr;
    renderCamera = nullptr;
    renderCanvas = nullptr;
}

void UiRenderTexture::CommonSetup(int width, int height, const SceneObject& target, Vector3 newOffset,
                                  Quaternion newRotation, float newNear, float newFar) {
    // A new texture is made instead of reusing the old one, so a picture handed out earlier keeps
    // its content.
    texture = MakeAsset<Texture>(width, height);
    texture->isRenderTarget = true;
    prefab = &target;
    offset = newOffset;
    rotation = newRotation;
    nearClip = newNear;
    farClip = newFar;
    if (SceneObject* previous = prefabInstance.Get()) Destroy(*previous);
    // This comes after the fields are stored, because the manager reads the prefab, offset and
    // rotation back from this target.
    prefabInstance = &Require(GetManager()).SetupRenderTexture(*this);
}

void UiRenderTexture::Setup(int width, int height, const SceneObject& target, Vector3 newOffset, Quaternion newRotation,
                            float newNear, float newFar, float fieldOfView) {
    if (ui) throw InvalidOperationError("Cannot call Setup() on a UI render texture");
    CommonSetup(width, height, target, newOffset, newRotation, newNear, newFar);
    // A target set up orthographic before is perspective again.
    orthographic = false;
    fov = fieldOfView;
}

void UiRenderTexture::SetupOrthographic(int width, int height, const SceneObject& target, Vector3 newOffset,
                                        Quaternion newRotation, float newNear, float newFar, float size) {
    if (ui) throw InvalidOperationError("Cannot call SetupOrthographic() on a UI render texture");
    CommonSetup(width, height, target, newOffset, newRotation, newNear, newFar);
    orthographic = true;
    orthographicSize = size;
}

void UiRenderTexture::SetupUi(int width, int height, const SceneObject& target) {
    if (!ui) throw InvalidOperationError("Cannot call SetupUi() on a non-UI render texture");
    CommonSetup(width, height, target, Vector3(0), Quaternion(1, 0, 0, 0), 50, 150);
    orthographic = false;
    fov = 45;
}

void UiRenderTexture::Render() {
    Require(GetManager()).Render(*this);
}

std::shared_ptr<Texture> UiRenderTexture::RenderAndRelease() {
    UiRenderTextureManager& manager = Require(GetManager());
    manager.Render(*this);
    // The texture is taken before the release, which ends this target. The shared pointer keeps it
    // alive for the caller.
    std::shared_ptr<Texture> kept = texture;
    manager.Release(*this);
    return kept;
}

void UiRenderTexture::OnShutdown() {
    // Shutdown can also come from the object's own destruction, and then it must not be destroyed
    // a second time. The instance is a child of the object and goes with it.
    if (!IsDestroyed()) Destroy(GetObject());
    ManagedBehaviour<UiRenderTextureManager>::OnShutdown();
}

void RegisterRenderTexture() {
    Register<UiRenderTextureManager, UiRenderTexture>();
}

}  // namespace Kelvane::Ui
