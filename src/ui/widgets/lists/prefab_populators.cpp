/*
 * Instantiates the object templates that nodes name and drives what is inside the instances: label
 * texts, animator parameters and particle systems. A refresh first lets the base class or the
 * selector swap the instance when the named template changes, then updates the current one, so a
 * new instance is filled in the same pass. Spawning binds the controller or collects the particle
 * systems anew, because references into the old instance are of no use afterwards. The trimmer
 * works at wake-up instead, clearing references to parts before destroying them.
 */
#include "ui/widgets/lists/prefab_populators.h"

#include <algorithm>

namespace Kelvane::Ui {

namespace {

/// The components of an object and of its active descendants.
template <class T>
void CollectActive(SceneObject& object, std::vector<T*>& found) {
    // The starting object is searched even if it is inactive itself; below it, an inactive child
    // ends the descent along with its whole subtree.
    for (T* component : object.GetComponents<T>()) found.push_back(component);
    for (SceneObject* child : object.Children()) {
        if (child->ActiveSelf()) CollectActive(*child, found);
    }
}

}  // namespace

// The underscore is part of the match: "progress_hp" with "progress" gives "hp", "progress" alone
// gives nothing, and "progress_" gives an empty id.
std::optional<std::string> UiPrefabContoller::GetParameterId(std::string_view name, std::string_view word) {
    const std::string prefix = std::string(word) + "_";
    if (!name.starts_with(prefix)) return std::nullopt;
    return std::string(name.substr(prefix.size()));
}

void UiPrefabContoller::SetupInstance(UiDataStorageNodePrefab& node, SceneObject& instance) {
    data = &node;
    localisedTextMap.clear();
    progressValueMap.clear();
    indexValueMap.clear();
    if (auto* root = instance.GetComponent<UiPrefabInstance>()) root->Initialise(node.Manager());
    std::vector<Text*> texts;
    CollectActive(instance, texts);
    for (Text* text : texts) {
        // The key is stored next to the label because Refresh overwrites the label with the
        // formatted text, after which the key could no longer be read from it.
        if (text->GetText().starts_with("loc_")) localisedTextMap.emplace_back(text, text->GetText());
    }
    // Looks at the instance's root alone. Without an animator there the labels still work, and the
    // parameter maps stay empty.
    rootAnimator = instance.GetComponent<Animator>();
    Animator* animator = rootAnimator.Get();
    if (!animator) return;
    // Ties a parameter to the first list entry that has the same id and a node: "progress_hp"
    // takes the entry "hp" of progressList. An entry whose node is null is passed over and the
    // search goes on. A parameter without a match is not recorded, so Refresh leaves it alone. The
    // animator's present value is passed along as the starting value.
    for (const AnimatorParameter& parameter : animator->Parameters()) {
        if (auto id = GetParameterId(parameter.name, "progress")) {
            for (const UiDataStorageNodePrefab::Progress& entry : node.progressList) {
                UiDataStorageNodeProgress* progress = entry.data.Get();
                if (entry.id != *id || !progress) continue;
                progressValueMap.emplace_back(
                    parameter.name,
                    ElementValue<FloatValue>(*progress, progress->progressValue, animator->GetFloat(parameter.name)));
                break;
            }
        } else if (auto id = GetParameterId(parameter.name, "index")) {
            for (const UiDataStorageNodePrefab::Index& entry : node.indexList) {
                UiDataStorageNodeSelectorIndex* index = entry.data.Get();
                if (entry.id != *id || !index) continue;
                indexValueMap.emplace_back(
                    parameter.name,
                    ElementValue<IntegerValue>(*index, index->index, animator->GetInteger(parameter.name)));
                break;
            }
        }
    }
}

// Does nothing before SetupInstance has supplied a node. Texts are formatted from the stored key
// each time, so a change in what the node fills in reaches the label at the next refresh.
void UiPrefabContoller::Refresh() {
    const UiDataStorageNodePrefab* node = data.Get();
    if (!node) return;
    for (const auto& [text, key] : localisedTextMap) {
        if (Text* label = text.Get()) label->SetText(node->Format(key));
    }
    Animator* animator = rootAnimator.Get();
    if (!animator) return;
    for (const auto& [name, value] : progressValueMap) animator->SetFloat(name, value.Value());
    for (const auto& [name, value] : indexValueMap) animator->SetInteger(name, value.Value());
}

// Resets the controller, so an instance saved with the scene is left as it is: the controller has
// no node until Spawn sets it up.
void UiPrefabPopulator::Initialise() {
    UiPrefabPopulatorOf::Initialise();
    contoller = {};
}

void UiPrefabPopulator::Spawn() {
    UiPrefabPopulatorOf::Spawn();
    contoller.SetupInstance(*node.Get(), *prefabInstance.Get());
}

// The base call may replace or remove the instance, so it comes before the check and the
// controller's update.
void UiPrefabPopulator::Refresh() {
    UiPrefabPopulatorOf::Refresh();
    if (prefabInstance) contoller.Refresh();
}

void UiParticlePrefabPopulator::Describe(TypeBuilder<UiParticlePrefabPopulator>& type) {
    type.Base<UiPrefabPopulatorOf<UiDataStorageNodeParticlePrefab>>().Field(
        "reattachTransform", &UiParticlePrefabPopulator::reattachTransform);
}

void UiParticlePrefabPopulator::Initialise() {
    UiPrefabPopulatorOf::Initialise();
    UiDataStorageNodeParticlePrefab& data = *node.Get();
    // Starts from false, so nothing plays until the node raises the flag.
    activeValue = {data, data.active, false};
}

// The base call creates and attaches the instance, which must exist before its systems can be
// collected. Systems below inactive objects are not found and so are never started here.
void UiParticlePrefabPopulator::Spawn() {
    UiPrefabPopulatorOf::Spawn();
    std::vector<ParticleSystem*> found;
    CollectActive(*prefabInstance.Get(), found);
    particleSystemList.assign(found.begin(), found.end());
}

// The base first places the instance under the element with the template's local pose; moving it
// outside with its world pose then keeps it at that spot.
void UiParticlePrefabPopulator::Attach() {
    UiPrefabPopulatorOf::Attach();
    if (SceneObject* outside = reattachTransform.Get()) prefabInstance->SetParent(outside, Keep::WorldPose);
}

// A system that is gone counts as not playing, and so does an empty list.
bool UiParticlePrefabPopulator::AnyPlaying() const {
    return std::any_of(particleSystemList.begin(), particleSystemList.end(), [](const Ref<ParticleSystem>& listed) {
        const ParticleSystem* particles = listed.Get();
        return particles && particles->playing;
    });
}

void UiParticlePrefabPopulator::Stop() {
    for (const Ref<ParticleSystem>& listed : particleSystemList) {
        if (ParticleSystem* particles = listed.Get()) particles->playing = false;
    }
    isActive = false;
}

// Moves between idle and active, one step per refresh. While active, a fallen flag stops the
// systems; while idle, a raised flag with an instance present starts them.
void UiParticlePrefabPopulator::Refresh() {
    UiPrefabPopulatorOf::Refresh();
    const bool raised = activeValue.Value();
    if (isActive) {
        if (!raised) {
            Stop();
        } else if (!AnyPlaying()) {
            // Played out while still raised: the next refresh plays it again.
            isActive = false;
        }
        return;
    }
    if (!raised || !prefabInstance) return;
    // Attached again for each burst, since the element may have moved while the instance stayed
    // outside it.
    Attach();
    for (const Ref<ParticleSystem>& listed : particleSystemList) {
        if (ParticleSystem* particles = listed.Get()) particles->playing = true;
    }
    isActive = true;
}

// Also clears isActive, so a flag that is still raised starts a new burst once refreshes resume.
void UiParticlePrefabPopulator::OnDisabled() {
    Stop();
    UiPrefabPopulatorOf::OnDisabled();
}

void UiParticlePrefabPopulator::Shutdown() {
    // Without an outside parent the instance is a child of the element and goes with it, so there
    // is nothing to do.
    if (!reattachTransform) return;
    // Outside the element, so it would outlive it.
    if (SceneObject* instance = prefabInstance.Get()) Destroy(*instance);
    prefabInstance = nullptr;
}

// Fails on an empty state list. Entries without a node stay in the list and show nothing when
// their state comes up.
bool UiSelectorPopulatorPrefab::Setup() {
    if (!UiSelectorPopulator::Setup() || stateList.empty()) return false;
    for (State& entry : stateList) {
        if (UiDataStorageNodePrefab* data = entry.prefabData.Get()) entry.prefab = {*data, data->prefab, nullptr};
    }
    prefabContoller = {};
    return true;
}

void UiSelectorPopulatorPrefab::Refresh() {
    const UiDataStorageNodeSelector* data = node.Get();
    if (!data) return;
    const State* entry = FindEntry(stateList, data->CurrentStateString());
    UiDataStorageNodePrefab* entryNode = entry ? entry->prefabData.Get() : nullptr;
    // Stays empty when the state has no entry or the entry has no node; the comparison below then
    // removes the old instance and creates none.
    const Ref<SceneObject> shown = entryNode ? entry->prefab.Peek() : Ref<SceneObject>();
    if (shown.Get() != prefabReference.Get()) {
        prefabReference = shown;
        if (SceneObject* old = prefabInstance.Get()) Destroy(*old);
        prefabInstance = nullptr;
        if (SceneObject* original = prefabReference.Get()) {
            prefabInstance = &Engine::Instantiate(*original, &GetObject(), Keep::LocalPose);
            prefabContoller.SetupInstance(*entryNode, *prefabInstance.Get());
        }
    }
    if (prefabInstance) prefabContoller.Refresh();
}

std::vector<std::string> UiSelectorPopulatorPrefab::StateNameList() const {
    std::vector<std::string> names;
    for (const State& entry : stateList) names.push_back(entry.state);
    return names;
}

void PrefabTrimmer::Describe(TypeBuilder<PrefabTrimmer>& type) {
    type.Base<Component>()
        .Field("destroyObjectList", &PrefabTrimmer::destroyObjectList)
        .Field("cellDereferenceList", &PrefabTrimmer::cellDereferenceList)
        .Field("selectorDereferenceList", &PrefabTrimmer::selectorDereferenceList);
}

// Gathers everything below the listed objects first, as the references are compared by address and
// the objects must still exist for that. Destruction comes last.
void PrefabTrimmer::OnWake() {
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    std::vector<UiPopulator*> populators;
    // The lambda receives itself as a parameter in order to recurse. Inactive children are
    // included, and an object already seen ends the walk, so listing both a panel and an icon
    // inside it records the icon once.
    auto gather = [&](auto& self, SceneObject& object) -> void {
        if (std::find(objects.begin(), objects.end(), &object) != objects.end()) return;
        objects.push_back(&object);
        for (Component* component : object.Components()) {
            components.push_back(component);
            if (auto* populator = dynamic_cast<UiPopulator*>(component)) populators.push_back(populator);
        }
        for (SceneObject* child : object.Children()) self(self, *child);
    };
    for (const Ref<SceneObject>& listed : destroyObjectList) {
        if (SceneObject* object = listed.Get()) gather(gather, *object);
    }
    for (const Ref<UiCellPopulator>& cell : cellDereferenceList) {
        if (cell) cell->Dereference(populators);
    }
    for (const Ref<UiSelectorPopulator>& selector : selectorDereferenceList) {
        if (selector) selector->Dereference(objects, components);
    }
    for (const Ref<SceneObject>& listed : destroyObjectList) {
        // The reference is read again here because an entry may lie below one that was destroyed
        // earlier in this loop.
        if (SceneObject* object = listed.Get()) Destroy(*object);
    }
}

void RegisterPrefabPopulators() {
    Register<UiPrefabPopulator, UiParticlePrefabPopulator, UiSelectorPopulatorPrefab, PrefabTrimmer>();
}

}  // namespace Kelvane::Ui
