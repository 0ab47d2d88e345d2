#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

/// An object template that a populator instantiates under its element, with what its instance shows: the texts of
/// its labels that are localisation keys, filled from `substitutionList`, and animator parameters named
/// "progress_<id>" and "index_<id>" driven by the nodes listed under those ids.
class UiDataStorageNodePrefab : public UiDataStorageNode {
public:
    struct Progress {
        static void Describe(TypeBuilder<Progress>& type) {
            type.Nested().Field("id", &Progress::id).Field("data", &Progress::data);
        }
        std::string id;
        Ref<UiDataStorageNodeProgress> data;
    };
    struct Index {
        static void Describe(TypeBuilder<Index>& type) {
            type.Nested().Field("id", &Index::id).Field("data", &Index::data);
        }
        std::string id;
        Ref<UiDataStorageNodeSelectorIndex> data;
    };

    static void Describe(TypeBuilder<UiDataStorageNodePrefab>& type);

    /// The text translated as a key, its "{identifier}" placeholders then filled from the substitution sources.
    std::string Format(const std::string& originalText) const;
    void RemapReferences(ReferenceMap& map) override;

    PrefabValue prefab;
    /// Each one a text node or a value node that offers its text.
    std::vector<Ref<UiDataStorageNode>> substitutionList;
    std::vector<Progress> progressList;
    std::vector<Index> indexList;

private:
    mutable bool formatting = false;
};

/// A template node whose object template is loaded by name through the UI manager's asset manager.
class UiDataStorageNodePrefabReference final : public UiDataStorageNodePrefab,
                                               public IAsynchronousOperationOf<Ref<SceneObject>> {
public:
    static void Describe(TypeBuilder<UiDataStorageNodePrefabReference>& type);

    /// Loads the template of that name, unless the holder already names it; a load under way is cancelled first.
    void SetReference(const std::string& name);
    bool Loading() const { return static_cast<bool>(handle); }

    void OnComplete(Ref<SceneObject> loadedPrefab) override;
    void OnFailed(std::shared_ptr<IError> error) override;
    void OnException(std::exception_ptr exception) override;
    void OnCancel() override;
    void OnShutdown() override;

    StringValue prefabReference;
    Event<SceneObject&> onLoaded;

private:
    std::shared_ptr<IAssetHandle> handle;
};

/// An object template of particles, played once each time it is triggered.
class UiDataStorageNodeParticlePrefab final : public UiDataStorageNodePrefab {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeParticlePrefab>& type);

    /// Raises `active` until the end of the next frame; then the authored value applies again. Without a manager it
    /// stays raised until unset.
    void Trigger();
    void OnShutdown() override;

    BooleanValue active;

private:
    RoutineHandle lowering;
};

/// May sit on the root of an object template that a populator instantiates: it is given the UI manager of the node
/// it shows, and told so.
class UiPrefabInstance : public Component {
public:
    static void Describe(TypeBuilder<UiPrefabInstance>& type) { type.Base<Component>(); }

    UiManager* Manager() const { return manager.Get(); }
    /// Stores the manager, then calls `OnInitialise`.
    void Initialise(UiManager* value) {
        manager = value;
        OnInitialise();
    }
    virtual void OnInitialise() {}

private:
    Ref<UiManager> manager;
};

void RegisterPrefabNodes();

}  // namespace Kelvane::Ui
