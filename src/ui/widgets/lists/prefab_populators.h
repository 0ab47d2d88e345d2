#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/canvas/text.h"
#include "engine/render/particle_system.h"
#include "ui/model/nodes/prefab_nodes.h"
#include "ui/widgets/lists/list_populators.h"
#include "ui/widgets/selectors/selector_populators.h"

namespace Kelvane::Ui {

/// Keeps an instance of an object template in step with its node: the texts of its labels that are localisation keys
/// ("loc_..."), translated and filled by the node, and its root animator's "progress_<id>" and "index_<id>" parameters
/// from the node's lists. Labels below objects that are inactive when it is set up are left alone.
class UiPrefabContoller {
public:
    /// Starts over for a new instance.
    void SetupInstance(UiDataStorageNodePrefab& node, SceneObject& instance);
    void Refresh();

    /// The id after "word_" when the name begins with it.
    static std::optional<std::string> GetParameterId(std::string_view name, std::string_view word);

    std::size_t LocalisedTextCount() const { return localisedTextMap.size(); }

private:
    Ref<UiDataStorageNodePrefab> data;
    std::vector<std::pair<Ref<Text>, std::string>> localisedTextMap;
    Ref<Animator> rootAnimator;
    std::vector<std::pair<std::string, ElementValue<FloatValue>>> progressValueMap;
    std::vector<std::pair<std::string, ElementValue<IntegerValue>>> indexValueMap;
};

/// Shows the object template its node names, instantiated under its element; naming another replaces the instance,
/// naming none removes it. An instance saved with the scene stays while the node names nothing else.
template <class TData>
class UiPrefabPopulatorOf : public UiPopulatorOf<TData> {
public:
    static void Describe(TypeBuilder<UiPrefabPopulatorOf>& type) {
        type.template Base<UiPopulatorOf<TData>>()
            .Field("prefabData", &UiPrefabPopulatorOf::node)
            .Field("prefabInstance", &UiPrefabPopulatorOf::prefabInstance, NonPublic());
    }

    void Refresh() override {
        const Ref<SceneObject>& shown = prefab.Peek();
        if (shown.Get() == prefabReference.Get()) return;
        prefabReference = shown;
        if (SceneObject* old = prefabInstance.Get()) Destroy(*old);
        prefabInstance = nullptr;
        if (prefabReference) Spawn();
    }

    SceneObject* Instance() const { return prefabInstance.Get(); }

    Ref<SceneObject> prefabInstance;

protected:
    bool Setup() override {
        if (!this->node.Get()) return false;
        Initialise();
        return true;
    }
    virtual void Initialise() {
        TData& data = *this->node.Get();
        prefab = {data, data.prefab, prefabInstance};
        prefabReference = prefabInstance;
    }
    virtual void Spawn() {
        prefabInstance = &Engine::Instantiate(*prefabReference.Get());
        Attach();
    }
    /// Under its element, placed as the template's root is.
    virtual void Attach() {
        SceneObject& instance = *prefabInstance.Get();
        const SceneObject& original = *prefabReference.Get();
        instance.SetParent(&this->GetObject(), Keep::LocalPose);
        instance.SetLocalPosition(original.LocalPosition());
        instance.SetLocalRotation(original.LocalRotation());
        instance.SetLocalScale(original.LocalScale());
    }

    Ref<SceneObject> prefabReference;
    ElementValue<PrefabValue> prefab;
};

///     UiPrefabPopulator: { prefabData: panel/badge }
class UiPrefabPopulator final : public UiPrefabPopulatorOf<UiDataStorageNodePrefab> {
public:
    static void Describe(TypeBuilder<UiPrefabPopulator>& type) {
        type.Base<UiPrefabPopulatorOf<UiDataStorageNodePrefab>>();
    }

    void Refresh() override;
    const UiPrefabContoller& Controller() const { return contoller; }

protected:
    void Initialise() override;
    void Spawn() override;

private:
    UiPrefabContoller contoller;
};

/// A burst of particles each time its node is triggered: all of the instance's particle systems play once the
/// raised flag is seen, and their emission stops when it falls. With `reattachTransform` the instance lives there,
/// outside the element, placed where the element put it.
class UiParticlePrefabPopulator final : public UiPrefabPopulatorOf<UiDataStorageNodeParticlePrefab> {
public:
    static void Describe(TypeBuilder<UiParticlePrefabPopulator>& type);

    void Refresh() override;
    void OnDisabled() override;
    bool IsActive() const { return isActive; }

    Ref<SceneObject> reattachTransform;

protected:
    void Initialise() override;
    void Spawn() override;
    void Attach() override;
    void Shutdown() override;

private:
    bool AnyPlaying() const;
    void Stop();

    ElementValue<BooleanValue> activeValue;
    bool isActive = false;
    std::vector<Ref<ParticleSystem>> particleSystemList;
};

/// The object template of the node that the selector's current state names; none without an entry.
class UiSelectorPopulatorPrefab final : public UiSelectorPopulator {
public:
    struct State {
        static void Describe(TypeBuilder<State>& type) {
            type.Field("state", &State::state).Field("prefabData", &State::prefabData);
        }
        std::string state;
        Ref<UiDataStorageNodePrefab> prefabData;
        ElementValue<PrefabValue> prefab;
    };

    static void Describe(TypeBuilder<UiSelectorPopulatorPrefab>& type) {
        type.Base<UiSelectorPopulator>().Field("stateList", &UiSelectorPopulatorPrefab::stateList);
    }

    void Refresh() override;
    std::vector<std::string> StateNameList() const;
    SceneObject* Instance() const { return prefabInstance.Get(); }

    std::vector<State> stateList;

protected:
    bool Setup() override;

private:
    Ref<SceneObject> prefabReference, prefabInstance;
    UiPrefabContoller prefabContoller;
};

/// Removes parts of its freshly made object when it wakes, and first the references to them that cells and enable
/// selectors hold, so that nothing runs for what is gone.
class PrefabTrimmer final : public Component {
public:
    static void Describe(TypeBuilder<PrefabTrimmer>& type);
    void OnWake() override;

    std::vector<Ref<SceneObject>> destroyObjectList;
    std::vector<Ref<UiCellPopulator>> cellDereferenceList;
    std::vector<Ref<UiSelectorPopulator>> selectorDereferenceList;
};

void RegisterPrefabPopulators();

}  // namespace Kelvane::Ui
