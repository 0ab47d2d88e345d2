/*
 * Keeps the application's single root object, and creates, finds, sets up and shuts down scene
 * objects. GetKelvaneRoot makes the root when there is none; the root holds a terminate handler
 * that hands on to the one installed before it. The Instantiate overloads share one path: copy the
 * original, place it under a parent, then let SetupBehaviours run the caller's callback and set up
 * the behaviours. Those taking a locator do all that first and link the result afterwards.
 */
#include "framework/hierarchy/hierarchy_helper.h"

#include <atomic>
#include <exception>

#include "engine/scene/scenes.h"
#include "framework/hierarchy/locators.h"
#include "framework/notifications/notification_behaviour.h"

namespace Kelvane {

namespace {

/// The handler that the innermost live `UnhandledExceptionHandler` hands on to. The terminate handler is one per
/// process, so this is too.
std::atomic<std::terminate_handler> handedOn = nullptr;

/// The application's one root, which would otherwise be a static.
struct RootRecord {
    Ref<Hierarchy::KelvaneRoot> instance;
};

}  // namespace

// With D installed before, a first handler A stores D in both previous and handedOn. A second
// handler B gets OnTerminate as its previous and leaves handedOn at D; storing OnTerminate there
// would make it call itself without end. Disposing B and then A puts back OnTerminate first and D
// last.
UnhandledExceptionHandler::UnhandledExceptionHandler() {
    previous = std::set_terminate(&OnTerminate);
    // A second live handler finds the first installed: it keeps what the first hands on to.
    if (previous != &OnTerminate) handedOn = previous;
    subscribed = true;
}

void UnhandledExceptionHandler::Dispose() {
    if (!subscribed) return;
    subscribed = false;
    // A different handler installed later stays in place. handedOn is kept as well, since that
    // handler may still hand on to OnTerminate.
    if (std::get_terminate() != &OnTerminate) return;
    std::set_terminate(previous);
    if (previous != &OnTerminate) handedOn = nullptr;
}

void UnhandledExceptionHandler::OnUnhandledException() {}

void UnhandledExceptionHandler::OnTerminate() {
    OnUnhandledException();
    if (const std::terminate_handler next = handedOn.load()) next();
    // Reached when there is no handler to hand on to, or when that handler returns, which a
    // terminate handler must not do.
    std::abort();
}

}  // namespace Kelvane

namespace Kelvane::Hierarchy {

KelvaneRoot* KelvaneRoot::Instance() {
    return App().Service<RootRecord>().instance.Get();
}

void KelvaneRoot::OnWake() {
    EngineBehaviour::OnWake();
    auto& record = App().Service<RootRecord>();
    // Checked before anything is installed or recorded, so a refused root leaves no terminate
    // handler behind.
    if (record.instance) throw InvalidOperationError("You can only ever instantiate one KelvaneRoot.");
    exceptionHandler = std::make_unique<UnhandledExceptionHandler>();
    record.instance = this;
}

void KelvaneRoot::OnDestroyed() {
    Helper::DisposableHelper::DisposeAndMakeDefault(exceptionHandler);
    // A refused second root leaves the first in place.
    auto& record = App().Service<RootRecord>();
    if (record.instance.Get() == this) record.instance = nullptr;
    EngineBehaviour::OnDestroyed();
}

KelvaneRoot& HierarchyHelper::GetKelvaneRoot() {
    if (KelvaneRoot* live = KelvaneRoot::Instance()) return *live;
    SceneObject& object = SceneObject::Create("Kelvane");
    auto& root = object.AddComponent<KelvaneRoot>();
    App().GetScenes().KeepAcrossLoads(object);
    return root;
}

// Compares the exact names of the scene's root objects, not of their children. Of several with the
// same name the first in Roots order wins; null means there is none.
SceneObject* HierarchyHelper::TryGetRootSceneObject(Scene& scene, std::string_view name) {
    for (SceneObject* root : scene.Roots()) {
        if (root->Name() == name) return root;
    }
    return nullptr;
}

SceneObject& HierarchyHelper::AcquireRootSceneObject(Scene& scene, std::string_view name) {
    if (SceneObject* found = TryGetRootSceneObject(scene, name)) return *found;
    return SceneObject::Create(std::string(name));
}

SceneObject& HierarchyHelper::AcquireRootTransformInCurrentScene(std::string_view name) {
    return AcquireRootSceneObject(App().GetScenes().Active(), name);
}

// Looked up by name in the active scene on each call, so the result can differ once another scene
// becomes active.
SceneObject& HierarchyHelper::SceneObjectsRoot() {
    return AcquireRootTransformInCurrentScene(sceneObjectsName);
}

SceneObject& HierarchyHelper::CreateSceneObject(std::string name) {
    return SceneObject::Create(std::move(name), &SceneObjectsRoot());
}

SceneObject& HierarchyHelper::CreateSceneObject(std::string name, SceneObject& parent) {
    return SceneObject::Create(std::move(name), &parent);
}

SceneObject& HierarchyHelper::CreateSceneObject(std::string name, Vector3 position, Quaternion rotation,
                                                SceneObject* parent) {
    // Posed while it has no parent, so position and rotation are in world space. With position (5,
    // 0, 0) and an unrotated, unscaled parent at (2, 0, 0), the object stays at x 5 and its local
    // x becomes 3. A null parent leaves it without one, whereas Instantiate falls back to
    // SceneObjectsRoot.
    SceneObject& object = SceneObject::Create(std::move(name));
    object.SetPosition(position);
    object.SetRotation(rotation);
    if (parent) object.SetParent(parent, Keep::WorldPose);
    return object;
}

// Null and already destroyed objects are ignored, so callers need not check first.
void HierarchyHelper::Destroy(Object* object) {
    if (object && !object->IsDestroyed()) Engine::Destroy(*object);
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, const SceneObject& original,
                                          const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Engine::Instantiate(original, nullptr, Keep::WorldPose);
    // Moved before the setup, so that the callback and Setup find the instance under the shared
    // root, still at the original's world pose.
    instance.SetParent(&SceneObjectsRoot(), Keep::WorldPose);
    SetupBehaviours(initialiser, instance, onPostInstantiation);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, const SceneObject& original, SceneObject& parent,
                                          const PostInstantiation& onPostInstantiation) {
    // Keeps the local pose, not the world pose: an original at local (1, 0, 0) under an unrotated,
    // unscaled parent at (10, 0, 0) ends up at world x 11.
    SceneObject& instance = Engine::Instantiate(original, &parent, Keep::LocalPose);
    SetupBehaviours(initialiser, instance, onPostInstantiation);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, const SceneObject& original, Vector3 position,
                                          Quaternion rotation, SceneObject* parent,
                                          const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Engine::Instantiate(original, position, rotation);
    // The given pose is in world space and survives the parenting. A null parent means the active
    // scene's shared root.
    instance.SetParent(parent ? parent : &SceneObjectsRoot(), Keep::WorldPose);
    SetupBehaviours(initialiser, instance, onPostInstantiation);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                          const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Engine::Instantiate(original, nullptr, Keep::WorldPose);
    instance.SetParent(&SceneObjectsRoot(), Keep::WorldPose);
    SetupBehaviours(initialiser, proxy, instance, onPostInstantiation);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                          SceneObject& parent, const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Engine::Instantiate(original, &parent, Keep::LocalPose);
    SetupBehaviours(initialiser, proxy, instance, onPostInstantiation);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                          Vector3 position, Quaternion rotation, SceneObject* parent,
                                          const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Engine::Instantiate(original, position, rotation);
    instance.SetParent(parent ? parent : &SceneObjectsRoot(), Keep::WorldPose);
    SetupBehaviours(initialiser, proxy, instance, onPostInstantiation);
    return instance;
}

// The locator only links what is already set up, so that nothing is set up twice.

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, const SceneObject& original,
                                          IComponentLocator& parent, const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Instantiate(initialiser, original, onPostInstantiation);
    // The callback and the behaviours' Setup have already run here, so neither can count on the
    // link. If one of them throws, the locator never learns of the instance.
    parent.LinkChild(instance);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, const SceneObject& original, Vector3 position,
                                          Quaternion rotation, IComponentLocator& parent,
                                          const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Instantiate(initialiser, original, position, rotation, nullptr, onPostInstantiation);
    parent.LinkChild(instance);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                          IComponentLocator& parent, const PostInstantiation& onPostInstantiation) {
    SceneObject& instance = Instantiate(initialiser, std::move(proxy), original, onPostInstantiation);
    parent.LinkChild(instance);
    return instance;
}

SceneObject& HierarchyHelper::Instantiate(IInitialiser& initialiser, std::any proxy, const SceneObject& original,
                                          Vector3 position, Quaternion rotation, IComponentLocator& parent,
                                          const PostInstantiation& onPostInstantiation) {
    SceneObject& instance =
        Instantiate(initialiser, std::move(proxy), original, position, rotation, nullptr, onPostInstantiation);
    parent.LinkChild(instance);
    return instance;
}

void HierarchyHelper::SetupBehaviours(IInitialiser& initialiser, SceneObject& instance,
                                      const PostInstantiation& onPostInstantiation) {
    // Runs before the behaviours are gathered, so those it adds to the instance are set up too,
    // and what it configures is in place when Setup runs.
    if (onPostInstantiation) onPostInstantiation(instance);
    for (BaseNotificationBehaviour* behaviour : instance.GetComponentsInChildren<BaseNotificationBehaviour>(true)) {
        behaviour->Setup(initialiser);
    }
}

// Tries a Setup that takes the initialiser and proxy, looked up by name at run time, and falls
// back to the plain Setup when TryInvoke answers false. One instance can thus mix behaviours that
// accept proxy with others that don't.
void HierarchyHelper::SetupBehaviours(IInitialiser& initialiser, const std::any& proxy, SceneObject& instance,
                                      const PostInstantiation& onPostInstantiation) {
    if (onPostInstantiation) onPostInstantiation(instance);
    for (BaseNotificationBehaviour* behaviour : instance.GetComponentsInChildren<BaseNotificationBehaviour>(true)) {
        std::array<std::any, 2> arguments = {&initialiser, proxy};
        if (!TryInvoke(Instance::Of(*behaviour), "Setup", arguments)) behaviour->Setup(initialiser);
    }
}

// Counterpart of the setup with proxy: tries Shutdown with proxy by name, then the plain Shutdown.
// It doesn't destroy the instance; that is left to the caller.
void HierarchyHelper::ShutdownBehaviours(SceneObject& instance, const std::any& proxy) {
    for (BaseNotificationBehaviour* behaviour : instance.GetComponentsInChildren<BaseNotificationBehaviour>(true)) {
        std::array<std::any, 1> arguments = {proxy};
        if (!TryInvoke(Instance::Of(*behaviour), "Shutdown", arguments)) behaviour->Shutdown();
    }
}

}  // namespace Kelvane::Hierarchy
