#include "engine/content/object_builder.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace Engine {

Scene* Scenes::Load(std::string_view name) {
    Resources& resources = App().GetResources();
    const ContentNode* document = resources.Document(name);
    if (!document) return nullptr;
    Scene& scene = Create(std::string(name));
    const Ref<Scene> alive(scene);
    // Everything is built where nothing wakes, and only then moved in, so that each object can find the others.
    ObjectBuilder builder(resources);
    const std::vector<SceneObject*> roots = builder.BuildScene(*document);
    if (!alive) return nullptr;
    Adopt(scene, roots);
    if (!alive) return nullptr;
    Loaded(scene);
    return alive.Get();
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name) {
    if (!App().GetResources().Document(name)) return nullptr;
    auto load = std::make_shared<SceneLoad>();
    App().Post([this, load, wanted = std::string(name)] {
        load->scene = Load(wanted);
        load->Complete();
    });
    return load;
}

}  // namespace Engine
