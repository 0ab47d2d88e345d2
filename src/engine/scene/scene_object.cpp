/*
 * Builds and changes the tree of scene objects, and keeps each one's place in a list, active state
 * and cached world matrix in step. A new parent or scene goes through Link, which moves the object
 * between lists and marks its matrix stale; RefreshActive then compares the new place with the old
 * flag and carries a change down to components and children. Component callbacks may change the
 * tree again during that step, so the walks there use indexes or copied lists and recheck the
 * state. A copy is built in the templates scene, filled in and placed, and only then refreshed.
 */
#include "engine/scene/scene_object.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/errors.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

namespace Engine {

void SceneObject::Describe(TypeBuilder<SceneObject>& type) {
    type.Base<Object>()
        .Property("name", &SceneObject::Name, &SceneObject::SetName)
        .Property("tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
        .Property("active", &SceneObject::ActiveSelf, &SceneObject::SetActive)
        .Property("localPosition", &SceneObject::LocalPosition, &SceneObject::SetLocalPosition)
        .Property("localRotation", &SceneObject::LocalRotation, &SceneObject::SetLocalRotation)
        .Property("localScale", &SceneObject::LocalScale, &SceneObject::SetLocalScale);
}

SceneObject::SceneObject(std::string name, Scene& scene) : scene(&scene), name(std::move(name)) {}

SceneObject::~SceneObject() {
    // A component that was ended on its own has already left the list, so it is not deleted twice.
    for (Component* component : components) delete component;
    for (SceneObject* child : children) delete child;
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent && parent->IsDestroyed()) throw NullReferenceError("The parent has been destroyed");
    Scene& scene = parent ? *parent->scene : App().GetScenes().Active();
    auto* object = new SceneObject(std::move(name), scene);
    object->Link(parent, scene);
    object->RefreshActive();
    return *object;
}

SceneObject& SceneObject::Create(std::string name, Scene& scene) {
    auto* object = new SceneObject(std::move(name), scene);
    object->Link(nullptr, scene);
    object->RefreshActive();
    return *object;
}

void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31) throw OutOfRangeError("A layer is from 0 to 31");
    layer = value;
}

std::string SceneObject::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActive();
}

SceneObject& SceneObject::Root() {
    SceneObject* root = this;
    while (root->parent) root = root->parent;
    return *root;
}

SceneObject& SceneObject::Child(int index) const {
    return *At(children, index);
}

// Takes one step per name: "Body/Arm" looks for a child Body, then for Arm below it. ".." goes to
// the parent, and an empty path gives the object itself. The first child with a matching name is
// final: if a second Body holds the Arm, the answer is null.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            at = at->parent;
            continue;
        }
        const auto found = std::find_if(at->children.begin(), at->children.end(),
                                        [&](const SceneObject* child) { return child->name == step; });
        at = found == at->children.end() ? nullptr : *found;
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* step = this; step; step = step->parent) {
        if (step == &ancestor) return true;
    }
    return false;
}

void SceneObject::SetParent(SceneObject* value, Keep keep) {
    if (value == parent) return;
    if (value && value->IsChildOf(*this)) throw InvalidOperationError("An object cannot be placed under itself");
    if (value && value->IsDestroyed()) throw NullReferenceError("The new parent has been destroyed");
    // Read before Link, which changes the parent these are worked out from.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    SceneObject* oldParent = parent;
    Link(value, value ? *value->scene : *scene);
    if (keep == Keep::WorldPose) {
        // Divides out the parent's scale per axis: a world scale of 2 under a parent scaled by -4
        // gives 2 / 4 * -1 = -0.5. For a parent axis of 0, the floor of 1e-9 avoids dividing by
        // zero and the added 1e-30 makes the sign 1 instead of 0. Link has already marked the
        // matrix stale, so the field can be written directly.
        localScale = parent ? worldScale / glm::max(glm::abs(parent->LossyScale()), Vector3(1e-9f)) *
                                  glm::sign(parent->LossyScale() + Vector3(1e-30f))
                            : worldScale;
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    RefreshActive();
    Notify(&Component::OnParentChanged, true);
    if (oldParent) oldParent->Notify(&Component::OnChildrenChanged, false);
    if (parent) parent->Notify(&Component::OnChildrenChanged, false);
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int from = SiblingIndex();
    const int to = Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    siblings.erase(siblings.begin() + from);
    // The index is applied after the removal: moving A in A B C D to 2 leaves B C D, then gives B
    // C A D.
    siblings.insert(siblings.begin() + to, this);
    if (parent) parent->Notify(&Component::OnChildrenChanged, false);
}

Quaternion SceneObject::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

Vector3 SceneObject::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

void SceneObject::SetPosition(Vector3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

void SceneObject::SetRotation(Quaternion value) {
    SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->Rotation()) * value) : value);
}

Vector3 SceneObject::InverseTransformPoint(Vector3 point) const {
    const Matrix4& matrix = LocalToWorld();
    // A uniform scale has its cube as determinant, so 1e-5 (1e-15) still inverts the matrix, while
    // 1e-7 (1e-21) is handled below by undoing position, rotation and scale in turn.
    if (std::abs(glm::determinant(matrix)) > 1e-18f) return Engine::TransformPoint(glm::inverse(matrix), point);
    // An axis scaled to nothing has no inverse, so its coordinate is taken as 0.
    const Vector3 scale = LossyScale();
    const Vector3 local = glm::inverse(Rotation()) * (point - Position());
    return {scale.x == 0 ? 0 : local.x / scale.x, scale.y == 0 ? 0 : local.y / scale.y,
            scale.z == 0 ? 0 : local.z / scale.z};
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    if (IsDestroyed() || ending) throw InvalidOperationError("Cannot add a component to an object being destroyed");
    Component& component = Attach(type);
    component.Refresh();
    return component;
}

// Tests only each child's own flag, so a search for active objects must start from one that is
// active in the hierarchy. It walks the live lists: `visit` must not add or remove components or
// children.
bool SceneObject::SearchChildren(bool includeInactive, FunctionRef<bool(Component&)> visit) const {
    for (Component* component : components) {
        if (visit(*component)) return true;
    }
    for (const SceneObject* child : children) {
        if (!includeInactive && !child->activeSelf) continue;
        if (child->SearchChildren(includeInactive, visit)) return true;
    }
    return false;
}

// Keeps the rule that everything below a stale object is stale too. PoseChanged can therefore stop
// at a stale object, and moving a parent many times between reads costs one walk.
void SceneObject::InvalidateWorld() {
    worldStale = true;
    for (SceneObject* child : children) child->PoseChanged();
}

// Asking for the parent's matrix first brings stale ancestors up to date, so a fresh object does
// not stand under a stale one. The version counts recomputations, not moves.
void SceneObject::UpdateWorld() const {
    const Matrix4 local = Compose(localPosition, localRotation, localScale);
    world = parent ? parent->LocalToWorld() * local : local;
    ++poseVersion;
    worldStale = false;
}

// Does not wake the component: AddComponent calls Refresh afterwards, and a copy waits until it is
// placed. Both checks come before the creation, so a refusal leaves nothing to free.
Component& SceneObject::Attach(const TypeInfo& type) {
    static const TypeInfo& componentType = TypeOf<Component>();
    if (!type.IsA(componentType)) throw ArgumentError(type.fullName + " is not a component");
    if (type.isAbstract || !type.create) throw ArgumentError(type.fullName + " cannot be created");
    auto* component = static_cast<Component*>(type.CastTo(type.create(), componentType));
    component->object = this;
    component->ownType = &type;
    components.push_back(component);
    return *component;
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return parent ? parent->children : scene->roots;
}

// Puts the object last in its new list, keeps its local pose and wakes nothing; the caller runs
// RefreshActive when ready. A newly built object is in no list yet, so the search may find
// nothing. Siblings must be asked again after the parent and scene are set, to give the new list.
void SceneObject::Link(SceneObject* newParent, Scene& newScene) {
    auto& siblings = Siblings();
    if (const auto found = std::find(siblings.begin(), siblings.end(), this); found != siblings.end()) {
        siblings.erase(found);
    }
    parent = newParent;
    SetScene(newScene);
    Siblings().push_back(this);
    InvalidateWorld();
}

// Can stop early because an object and all below it share one scene. Lists of roots are left to
// the caller.
void SceneObject::SetScene(Scene& newScene) {
    if (scene == &newScene) return;
    scene = &newScene;
    for (SceneObject* child : children) child->SetScene(newScene);
}

// For a root, the scene's `playing` stands in for the parent's state. If the result is unchanged,
// the walk ends here, as for an object switched on under an inactive parent.
void SceneObject::RefreshActive() {
    const bool above = parent ? parent->activeInHierarchy : scene->playing;
    const bool now = activeSelf && above && !ending;
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    PropagateActive();
}

void SceneObject::PropagateActive() {
    const bool now = activeInHierarchy;
    RefreshComponents();
    // A callback may have changed the object's state again, in which case that call has done the rest.
    if (activeInHierarchy != now) return;
    // A copy is walked because callbacks may change the list. A child that was moved away or
    // destroyed meanwhile no longer has this parent and is skipped.
    const std::vector<SceneObject*> walk(children.begin(), children.end());
    for (SceneObject* child : walk) {
        if (child->parent != this) continue;
        child->RefreshActive();
        if (activeInHierarchy != now) return;
    }
}

// Goes by index because a callback may add components and so move the list's storage. If one
// switches the object over, the nested call deals with the components and this one stops.
void SceneObject::RefreshComponents() {
    const bool now = activeInHierarchy;
    for (std::size_t index = 0; index < components.size(); ++index) {
        Component* component = components[index];
        component->Refresh();
        if (!now) component->StopAllRoutines();
        if (activeInHierarchy != now) return;
    }
}

void SceneObject::Notify(void (Component::*callback)(), bool withChildren) {
    for (std::size_t index = 0; index < components.size(); ++index) {
        Component* component = components[index];
        if (component->awake) Guarded(component, [&] { (component->*callback)(); });
    }
    if (!withChildren) return;
    const std::vector<SceneObject*> walk(children.begin(), children.end());
    for (SceneObject* child : walk) child->Notify(callback, true);
}

namespace {

using Mapping = HashMap<const Object*, Object*>;

SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, Scene& scene, Mapping& mapping);

}  // namespace

/// Builds copies where nothing wakes, so that the whole copy is filled in and placed before it does.
class ObjectCopier {
public:
    // Records each original with its copy in `mapping`. Fields are left to CopyFieldsOf, because a
    // component may refer to something in a child that is not copied yet. Components keep their
    // order, which InstantiateComponent relies on.
    static SceneObject& Copy(const SceneObject& original, SceneObject* parent, Scene& scene, Mapping& mapping) {
        auto* copy = new SceneObject(original.name, scene);
        copy->Link(parent, scene);
        copy->tag = original.tag;
        copy->layer = original.layer;
        copy->activeSelf = original.activeSelf;
        copy->localPosition = original.localPosition;
        copy->localRotation = original.localRotation;
        copy->localScale = original.localScale;
        mapping.emplace(&original, copy);
        for (const Component* component : original.components) {
            Component& made = copy->Attach(*component->ownType);
            made.enabled = component->enabled;
            mapping.emplace(component, &made);
        }
        for (const SceneObject* child : original.children) CopyTree(*child, copy, scene, mapping);
        return *copy;
    }

    static void CopyFieldsOf(const SceneObject& original, const Mapping& mapping) {
        const auto remap = [&](Object* target) -> Object* {
            const auto found = mapping.find(target);
            return found == mapping.end() ? target : found->second;
        };
        for (const Component* component : original.components) {
            auto* copy = static_cast<Component*>(mapping.at(component));
            const TypeInfo& type = *component->ownType;
            // The cast to void* gives the address of the complete object, which `type` describes;
            // its Component part may start elsewhere.
            CopyFields({&type, dynamic_cast<void*>(copy)},
                       {&type, const_cast<void*>(dynamic_cast<const void*>(component))}, remap);
        }
        for (const SceneObject* child : original.children) CopyFieldsOf(*child, mapping);
    }

    static SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, Keep keep,
                                    const Vector3* position, const Quaternion* rotation) {
        if (original.IsDestroyed()) throw NullReferenceError("The object to copy has been destroyed");
        Scenes& scenes = App().GetScenes();
        Mapping mapping;
        // Nothing wakes in the templates scene, so no component runs with its fields missing.
        // Building the copy there also lets an object be copied under itself, as its children do
        // not grow during the walk.
        SceneObject& copy = Copy(original, nullptr, scenes.Templates(), mapping);
        CopyFieldsOf(original, mapping);
        Scene& target = parent ? *parent->scene : scenes.Active();
        copy.Link(parent, target);
        if (position) {
            copy.SetPosition(*position);
            copy.SetRotation(*rotation);
        } else if (keep == Keep::WorldPose || !parent) {
            // Without a parent, even LocalPose takes the original's world pose: an original at (1,
            // 0, 0) under an unrotated, unscaled parent at (5, 0, 0) is copied to (6, 0, 0). The
            // scale stays the local one.
            copy.SetRotation(original.Rotation());
            copy.SetPosition(original.Position());
        }
        copy.RefreshActive();
        return copy;
    }
};

namespace {

SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, Scene& scene, Mapping& mapping) {
    return ObjectCopier::Copy(original, parent, scene, mapping);
}

}  // namespace

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, Keep keep) {
    return ObjectCopier::Instantiate(original, parent, keep, nullptr, nullptr);
}

SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, SceneObject* parent) {
    return ObjectCopier::Instantiate(original, parent, Keep::LocalPose, &position, &rotation);
}

Component& InstantiateComponent(const Component& original, SceneObject* parent) {
    // The place in the list is what identifies the counterpart in the copy.
    const auto siblings = original.GetObject().Components();
    const auto index = std::find(siblings.begin(), siblings.end(), &original) - siblings.begin();
    SceneObject& copy = Instantiate(original.GetObject(), parent);
    return *copy.Components()[static_cast<std::size_t>(index)];
}

}  // namespace Engine
