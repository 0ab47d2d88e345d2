/*
 * Holds the loaded scenes, one more for kept objects and one for templates, and carries out the
 * end of objects, components and assets. Destroy only queues an entry, which Collect ends once it
 * is due; DestroyImmediate skips the queue. Ending an object marks its tree as ending, ends the
 * components, unlinks it, marks it destroyed and hands it to the graveyard, in that order. Its
 * memory stays until the graveyard is cleared, so code further up the call stack can still ask
 * whether it is destroyed.
 */
#include "engine/scene/scenes.h"

#include <limits>

#include "engine/core/errors.h"
#include "engine/scene/data_asset.h"

namespace Engine {

Scene::~Scene() {
    for (SceneObject* root : roots) delete root;
}

// Neither scene goes into `loaded`, so All and Find pass over them.
Scenes::Scenes() : kept(new Scene("DontDestroyOnLoad", true)), templates(new Scene("Templates", false)) {}

Scenes::~Scenes() {
    EndAll();
}

Scene& Scenes::Create(std::string name) {
    Scene& scene = *loaded.emplace_back(new Scene(std::move(name), true));
    if (!active) active = scene;
    return scene;
}

void Scenes::Unload(Scene& scene) {
    if (&scene == kept.get() || &scene == templates.get()) throw InvalidOperationError("That scene cannot be unloaded");
    const auto found =
        std::find_if(loaded.begin(), loaded.end(), [&](const auto& item) { return item.get() == &scene; });
    if (found == loaded.end()) throw InvalidOperationError("The scene " + scene.Name() + " is not loaded");
    EndRoots(scene);
    std::unique_ptr<Scene> gone = std::move(*found);
    loaded.erase(found);
    gone->MarkDestroyed();
    graveyard.push_back(std::move(gone));
    if (!active) active = loaded.empty() ? nullptr : loaded.front().get();
}

std::shared_ptr<AsyncOperation> Scenes::UnloadAsync(Scene& scene) {
    auto operation = std::make_shared<AsyncOperation>();
    // The posted call shares the operation, which lives on if the caller drops it. If the scene
    // has gone by then, nothing is unloaded but the operation still completes, so a waiting
    // routine goes on.
    App().Post([this, target = Ref<Scene>(scene), operation] {
        if (target) Unload(*target);
        operation->Complete();
    });
    return operation;
}

std::vector<Scene*> Scenes::All() const {
    std::vector<Scene*> all;
    for (const auto& scene : loaded) all.push_back(scene.get());
    return all;
}

Scene* Scenes::Find(std::string_view name) const {
    for (const auto& scene : loaded) {
        if (scene->Name() == name) return scene.get();
    }
    return nullptr;
}

Scene& Scenes::Active() {
    if (!active) {
        if (loaded.empty()) return Create("Untitled");
        active = loaded.front().get();
    }
    return *active;
}

void Scenes::Move(SceneObject& root, Scene& scene) {
    Adopt(scene, std::span<SceneObject* const>(std::array{&root}));
}

// Checks each root before changing anything, so a refusal leaves the scenes as they were. Roots
// already in the target scene move to the end of its list.
void Scenes::Adopt(Scene& scene, std::span<SceneObject* const> roots) {
    for (SceneObject* root : roots) {
        if (root->Parent()) throw InvalidOperationError("Only a root object can move between scenes");
    }
    // Each scene they leave is swept once: taking roots out one by one is quadratic in a large scene.
    const std::unordered_set<const SceneObject*> moving(roots.begin(), roots.end());
    std::vector<Scene*> sources;
    for (SceneObject* root : roots) {
        if (std::find(sources.begin(), sources.end(), root->scene) == sources.end()) sources.push_back(root->scene);
    }
    for (Scene* source : sources) {
        std::erase_if(source->roots, [&](const SceneObject* root) { return moving.contains(root); });
    }
    for (SceneObject* root : roots) {
        root->SetScene(scene);
        scene.roots.push_back(root);
        root->InvalidateWorld();
    }
    // Waits until the roots are all in place, since callbacks run by one may look for the others
    // or destroy them.
    for (SceneObject* root : roots) {
        if (!root->IsDestroyed()) root->RefreshActive();
    }
}

// Covers the loaded scenes, then the kept one, but not the templates. Each list of roots is
// copied, so `visit` may change it.
bool Scenes::SearchRoots(FunctionRef<bool(SceneObject&)> visit) const {
    for (const auto& scene : loaded) {
        for (SceneObject* root : std::vector(scene->roots)) {
            if (visit(*root)) return true;
        }
    }
    for (SceneObject* root : std::vector(kept->roots)) {
        if (visit(*root)) return true;
    }
    return false;
}

bool Scenes::Search(bool includeInactive, FunctionRef<bool(Component&)> visit) const {
    return SearchRoots([&](SceneObject& root) {
        // SearchChildren tests flags only below the object it starts from, so the root is tested
        // here.
        if (!includeInactive && !root.ActiveInHierarchy()) return false;
        return root.SearchChildren(includeInactive, visit);
    });
}

// Gives the first match, depth first, and passes over inactive objects with all below them. Paths
// are compared only if the name holds a "/", since building one walks up to the root.
SceneObject* Scenes::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    const bool isPath = name.find('/') != std::string_view::npos;
    const auto walk = [&](auto& self, SceneObject& object) -> bool {
        if (!object.ActiveInHierarchy()) return false;
        if (object.Name() == name || (isPath && object.Path() == name)) {
            found = &object;
            return true;
        }
        for (SceneObject* child : object.Children()) {
            if (self(self, *child)) return true;
        }
        return false;
    };
    SearchRoots([&](SceneObject& root) { return walk(walk, root); });
    return found;
}

int Scenes::ObjectCount() const {
    int count = 0;
    const auto walk = [&](auto& self, const SceneObject& object) -> void {
        ++count;
        for (const SceneObject* child : object.Children()) self(self, *child);
    };
    SearchRoots([&](SceneObject& root) {
        walk(walk, root);
        return false;
    });
    return count;
}

// Runs before the components end: from then on AddComponent refuses these objects and
// RefreshActive cannot make them active.
void Scenes::MarkEnding(SceneObject& object) {
    object.ending = true;
    for (SceneObject* child : object.children) MarkEnding(*child);
}

void Scenes::EndComponents(SceneObject& object) {
    for (std::size_t index = 0; index < object.components.size(); ++index) object.components[index]->End();
    for (std::size_t index = 0; index < object.children.size(); ++index) EndComponents(*object.children[index]);
}

void Scenes::MarkDestroyed(SceneObject& object) {
    for (Component* component : object.components) component->MarkDestroyed();
    for (SceneObject* child : object.children) MarkDestroyed(*child);
    object.MarkDestroyed();
}

void Scenes::End(SceneObject& object) {
    if (object.IsDestroyed() || object.ending) return;
    MarkEnding(object);
    EndComponents(object);
    // Read after the components have ended, in case a callback moved the object. The children stay
    // attached, and the object's destructor deletes them with it.
    SceneObject* parent = object.parent;
    auto& siblings = object.Siblings();
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent = nullptr;
    MarkDestroyed(object);
    graveyard.emplace_back(&object);
    if (parent && !parent->ending) parent->Notify(&Component::OnChildrenChanged, false);
}

void Scenes::End(Component& component) {
    if (component.IsDestroyed()) return;
    component.End();
    auto& list = component.object->components;
    // Left in the list, the component would be deleted by its object's destructor as well.
    if (const auto found = std::find(list.begin(), list.end(), &component); found != list.end()) list.erase(found);
    component.MarkDestroyed();
    graveyard.emplace_back(&component);
}

void Scenes::EndRoots(Scene& scene) {
    while (!scene.roots.empty()) End(*scene.roots.back());
}

void Scenes::Collect() {
    const double now = Time().GameTime();
    // Destroying one thing may doom others, which go in the same frame.
    for (int round = 0; round < 16 && !doomed.empty(); ++round) {
        // Due entries are moved out first, because ending one may call Destroy and add to
        // `doomed`. The next round picks those up; what is left after 16 rounds waits for the next
        // call.
        std::vector<Ref<Object>> due;
        std::erase_if(doomed, [&](const Doomed& item) {
            if (item.time > now) return false;
            due.push_back(item.object);
            return true;
        });
        if (due.empty()) break;
        for (const Ref<Object>& item : due) {
            Object* object = item.Get();
            // Something queued twice, or already ended with its parent, is passed over.
            if (!object) continue;
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
                End(*sceneObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                End(*component);
            } else if (auto* asset = dynamic_cast<DataAsset*>(object)) {
                AssetLifecycle::End(*asset);
            }
        }
    }
    graveyard.clear();
}

void Scenes::EndAll() {
    doomed.clear();
    while (!loaded.empty()) {
        EndRoots(*loaded.back());
        loaded.pop_back();
    }
    EndRoots(*kept);
    EndRoots(*templates);
    active = nullptr;
    graveyard.clear();
}

void Destroy(Object& object, float delay) {
    if (object.IsDestroyed()) return;
    // Without a positive delay the time is minus infinity, so the entry is due at the next
    // Collect. At game time 10, a delay of 2 gives 12, and the entry is due once game time reaches
    // 12.
    const double when = delay > 0 ? Time().GameTime() + delay : -std::numeric_limits<double>::infinity();
    App().GetScenes().doomed.push_back({Ref<Object>(&object), when});
}

// Does not wait for Collect, but an ended object or component stays in memory until the graveyard
// is cleared.
void DestroyImmediate(Object& object) {
    if (object.IsDestroyed()) return;
    Scenes& scenes = App().GetScenes();
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        scenes.End(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        scenes.End(*component);
    } else if (auto* asset = dynamic_cast<DataAsset*>(&object)) {
        AssetLifecycle::End(*asset);
    }
}

}  // namespace Engine
