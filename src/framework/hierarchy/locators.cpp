/*
 * Places instances of templates in two ways. A locator goes through `HierarchyHelper` and hands
 * itself over as the parent, so its instances are set up with its initialiser; a virtual child is
 * instantiated by the engine directly, with no initialiser involved.
 */
#include "framework/hierarchy/locators.h"

namespace Kelvane {

SceneObject& TransformLocator::InstantiateChild(const SceneObject& original) {
    return Hierarchy::HierarchyHelper::Instantiate(*initialiser, original, *this);
}

SceneObject& TransformLocator::InstantiateChild(const SceneObject& original, Vector3 position, Quaternion rotation) {
    return Hierarchy::HierarchyHelper::Instantiate(*initialiser, original, position, rotation, *this);
}

void VirtualPrefabChild::OnWake() {
    EngineBehaviour::OnWake();
    if (!HasInstantiatedObject()) InstantiateVirtualChild();
}

void VirtualPrefabChild::InstantiateVirtualChild() {
    SceneObject& object = GetObject();
    // Copied, as destroying children may change the list being walked.
    const std::vector<SceneObject*> children(object.Children().begin(), object.Children().end());
    for (SceneObject* child : children) Destroy(*child);
    if (!childPrefab) {
        object.SetName(std::string(virtualPrefix) + "NoChildAssigned");
        return;
    }
    SceneObject& instance = Engine::Instantiate(*childPrefab, Vector3(), Quaternion());
    instance.SetName(childPrefab->Name());
    // A template "Lamp" names the object "Virtual_Lamp".
    object.SetName(virtualPrefix + instance.Name());
    SetObjectAsChild(instance);
    instance.AddComponent<SceneNestedObject>();
}

void VirtualPrefabChild::SetObjectAsChild(SceneObject& child) {
    child.SetParent(&GetObject(), Keep::WorldPose);
    child.SetLocalPosition(Vector3());
    child.SetLocalRotation(Quaternion());
    // Read after linking, then multiplied by each scale up to the top: 0.5 under an object scaled
    // 2 in a parent scaled 3 gives 3.
    Vector3 scale = child.LocalScale();
    for (const SceneObject* step = &GetObject(); step; step = step->Parent()) scale *= step->LocalScale();
    child.SetLocalScale(scale);
    instantiatedObject = &child;
}

void VirtualPrefabChild::DestroyInstantiatedObject() {
    if (SceneObject* instance = instantiatedObject.Get()) DestroyImmediate(*instance);
    instantiatedObject = nullptr;
}

}  // namespace Kelvane
