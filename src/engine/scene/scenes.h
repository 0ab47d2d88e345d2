#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/component.h"

namespace Engine {

/// A named, ordered set of root objects, loaded and unloaded as one. Keep it by `Ref`, which is false once unloaded.
class Scene final : public Object {
public:
    ~Scene() override;

    const std::string& Name() const { return name; }
    /// The live list: copy it before a walk that adds or removes roots.
    std::span<SceneObject* const> Roots() const { return roots; }

private:
    friend class Scenes;
    friend class SceneObject;
    friend class ObjectBuilder;

    Scene(std::string name, bool playing) : name(std::move(name)), playing(playing) {}

    std::string name;
    std::vector<SceneObject*> roots;  ///< Owned.
    bool playing;                     ///< False for the scene that holds templates.
};

struct SceneLoad : AsyncOperation {
    Ref<Scene> scene;  ///< Once done; none if the file could not be read.
};

/// The loaded scenes, and the life and death of their objects.
class Scenes {
public:
    Scenes();
    ~Scenes();

    /// Adds the scene of that resource name to the loaded ones; null when there is none. Its objects have woken on
    /// return. If no scene was active, it becomes so before they wake.
    Scene* Load(std::string_view name);
    /// The same near the start of the next frame; null at once when there is no such scene.
    std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
    Scene& Create(std::string name);
    void Unload(Scene& scene);
    std::shared_ptr<AsyncOperation> UnloadAsync(Scene& scene);

    /// In the order loaded, without the scene of the objects kept across loads.
    std::vector<Scene*> All() const;
    /// The first of that name, or null.
    Scene* Find(std::string_view name) const;
    /// The scene that takes new objects; an empty one is made if none is loaded.
    Scene& Active();
    void SetActive(Scene& scene) { active = scene; }

    /// Both throw unless the object is a root. Moving into a playing scene wakes what is active.
    void Move(SceneObject& root, Scene& scene);
    /// Moves several roots, in order, into the scene, and only then wakes them, so that each can find the others.
    void Adopt(Scene& scene, std::span<SceneObject* const> roots);
    /// Holds object templates and whatever is being built from content: nothing in it is active or wakes.
    Scene& Templates() { return *templates; }
    void KeepAcrossLoads(SceneObject& root) { Move(root, *kept); }

    /// Like `SceneObject::SearchChildren`, over every scene.
    bool Search(bool includeInactive, FunctionRef<bool(Component&)> visit) const;
    /// The first active object of that name, or null.
    SceneObject* FindObject(std::string_view name) const;
    /// In all scenes, inactive ones included.
    int ObjectCount() const;

    Event<Scene&> Loaded;

private:
    friend class Application;
    friend class ObjectBuilder;
    friend void Destroy(Object&, float);
    friend void DestroyImmediate(Object&);

    struct Doomed {
        Ref<Object> object;
        double time;
    };

    bool SearchRoots(FunctionRef<bool(SceneObject&)> visit) const;
    void End(SceneObject& object);
    void End(Component& component);
    void EndRoots(Scene& scene);
    static void MarkEnding(SceneObject& object);
    static void EndComponents(SceneObject& object);
    static void MarkDestroyed(SceneObject& object);
    /// Destroys what is due and frees what was destroyed this frame.
    void Collect();
    void EndAll();

    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> kept, templates;
    Ref<Scene> active;
    std::vector<Doomed> doomed;
    std::vector<std::unique_ptr<Object>> graveyard;
};

/// The first such component in any scene, or null.
template <class T>
T* FindComponent(bool includeInactive = false) {
    T* found = nullptr;
    App().GetScenes().Search(includeInactive, [&](Component& any) { return (found = dynamic_cast<T*>(&any)); });
    return found;
}

template <class T>
std::vector<T*> FindComponents(bool includeInactive = false) {
    std::vector<T*> found;
    App().GetScenes().Search(includeInactive, [&](Component& any) {
        if (auto* typed = dynamic_cast<T*>(&any)) found.push_back(typed);
        return false;
    });
    return found;
}

}  // namespace Engine
