/*
 * Shows a selector node's current state by switching objects, setting an image's sprite or colour,
 * running particles or scrolling a view. Each Refresh polls the state string: the image populators
 * compare the result with what the image shows, while the others keep the last state applied in
 * previousState and return early when it has not changed. The image populators' Setup captures the
 * image's own look as the fallback, before a refresh can overwrite it.
 */
#include "ui/widgets/selectors/selector_populators.h"

#include <algorithm>

#include "engine/core/text.h"

namespace Kelvane::Ui {

void UiSelectorPopulator::Dereference(const std::vector<SceneObject*>&, const std::vector<Component*>&) {
    throw NotImplementedError("The method or operation is not implemented.");
}

void UiSelectorPopulatorEnable::Refresh() {
    const UiDataStorageNodeSelector* data = node.Get();
    if (!data) return;
    std::string state = data->CurrentStateString();
    if (previousState == state) return;

    // Every part names a state, an empty part included.
    selected.clear();
    // The state Shop||Map is tried as Shop, an empty part and Map, so an entry with an empty state
    // matches too. The whole selection is gathered before anything is switched, because the second
    // pass tests against it.
    for (const Entry& entry : stateList) {
        bool named = false;
        std::string_view rest = state;
        for (;;) {
            const std::size_t bar = rest.find('|');
            if (rest.substr(0, bar) == entry.state) named = true;
            if (bar == std::string_view::npos || named) break;
            rest.remove_prefix(bar + 1);
        }
        if (!named) continue;
        for (const Ref<SceneObject>& listed : entry.enableList) {
            SceneObject* object = listed.Get();
            if (object && std::find(selected.begin(), selected.end(), object) == selected.end()) {
                selected.push_back(object);
            }
        }
    }
    // On first, so that what both states show never blinks off.
    for (SceneObject* object : selected) object->SetActive(true);
    for (const Entry& entry : stateList) {
        for (const Ref<SceneObject>& listed : entry.enableList) {
            SceneObject* object = listed.Get();
            if (object && std::find(selected.begin(), selected.end(), object) == selected.end()) {
                object->SetActive(false);
            }
        }
    }
    previousState = std::move(state);
}

// Drops the references only: previousState stays as it is, so no object is switched by this.
void UiSelectorPopulatorEnable::Dereference(const std::vector<SceneObject*>& objects, const std::vector<Component*>&) {
    for (Entry& entry : stateList) {
        std::erase_if(entry.enableList, [&](const Ref<SceneObject>& listed) {
            return std::find(objects.begin(), objects.end(), listed.Get()) != objects.end();
        });
    }
}

void UiSelectorPopulatorEnable::ReplaceAllInstancesOfSceneObjectWith(const SceneObject& replaced,
                                                                     SceneObject& replacing) {
    for (Entry& entry : stateList) {
        for (Ref<SceneObject>& listed : entry.enableList) {
            // previousState is not reset, so this class leaves the new object's active flag alone
            // until the state next changes.
            if (listed.Get() == &replaced) listed = &replacing;
        }
    }
}

bool UiSelectorPopulatorImage::Setup() {
    Image* target = Target();
    if (!UiSelectorPopulator::Setup() || !target || stateList.empty()) return false;
    defaultSprite = target->GetSprite();
    defaultColour = target->GetColour();
    for (Entry& entry : stateList) {
        // An entry without an image node gets no values here, which is why Refresh checks the node
        // again before reading them.
        if (UiDataStorageNodeImage* data = entry.imageData.Get()) {
            entry.spriteValue = {*data, data->sprite, defaultSprite};
            entry.colourValue = {*data, data->colour, defaultColour};
        }
    }
    return true;
}

void UiSelectorPopulatorImage::Refresh() {
    Image* target = Target();
    const UiDataStorageNodeSelector* data = node.Get();
    if (!target || !data) return;
    const Entry* entry = FindEntry(stateList, data->CurrentStateString());
    const bool valid = entry && entry->imageData.Get();
    const std::shared_ptr<Sprite>& sprite = valid ? entry->spriteValue.Peek() : defaultSprite;
    const Colour colour = valid ? entry->colourValue.Value() : defaultColour;
    // Compared first, so that the setters run only for a real change.
    if (target->GetSprite() != sprite) target->SetSprite(sprite);
    if (target->GetColour() != colour) target->SetColour(colour);
}

std::vector<std::string> UiSelectorPopulatorImage::StateNameList() const {
    std::vector<std::string> names;
    for (const Entry& entry : stateList) names.push_back(entry.state);
    return names;
}

bool UiSelectorPopulatorImageColour::Setup() {
    Image* target = image.Get();
    if (!UiSelectorPopulator::Setup() || !target || stateList.empty()) return false;
    defaultColour = target->GetColour();
    // Passes the populator itself where the sprite and colour version passes a node, since these
    // entries hold a ColourValue directly. Every entry is filled in, so Refresh needs no check
    // beyond finding one.
    for (Entry& entry : stateList) entry.colourValue = {*this, entry.colourData, defaultColour};
    return true;
}

void UiSelectorPopulatorImageColour::Refresh() {
    Image* target = image.Get();
    const UiDataStorageNodeSelector* data = node.Get();
    if (!target || !data) return;
    const Entry* entry = FindEntry(stateList, data->CurrentStateString());
    const Colour colour = entry ? entry->colourValue.Value() : defaultColour;
    if (target->GetColour() != colour) target->SetColour(colour);
}

void UiParticleSelectorActivatePopulator::Refresh() {
    const UiDataStorageNodeSelector* data = node.Get();
    if (!data) return;
    std::string state = data->CurrentStateString();
    if (previousState == state) return;
    // The whole string must match: Shop|Map finds only an entry with that very name, unlike in
    // UiSelectorPopulatorEnable. Without an entry, the last loop stops every listed particle
    // system.
    const Entry* entry = FindEntry(stateList, state);
    if (entry) {
        for (const Ref<ParticleSystem>& listed : entry->activateParticleSystemList) {
            if (ParticleSystem* particles = listed.Get()) particles->playing = true;
        }
        for (const Ref<UiParticles>& listed : entry->activateUiParticlesList) {
            if (UiParticles* particles = listed.Get()) particles->Emit(particles->burst);
        }
    }
    for (const Entry& other : stateList) {
        for (const Ref<ParticleSystem>& listed : other.activateParticleSystemList) {
            ParticleSystem* particles = listed.Get();
            if (!particles) continue;
            // The loop also visits the shown entry, and several entries may list one system, so
            // whatever the shown entry lists is left playing.
            const bool kept =
                entry && std::any_of(entry->activateParticleSystemList.begin(), entry->activateParticleSystemList.end(),
                                     [particles](const auto& own) { return own.Get() == particles; });
            if (!kept) particles->playing = false;
        }
    }
    previousState = std::move(state);
}

bool UiSelectorPopulatorScrollView::Setup() {
    UiDataStorageNodeSelector* data = node.Get();
    if (!data || !scrollViewSelector) return false;
    // Setting the state again, even to the same string, clears the memory and makes the next
    // Refresh select once more. The callback captures this, and Shutdown drops the connection.
    stateSet = data->stateSetAction.Add([this] { previousState.reset(); });
    return true;
}

void UiSelectorPopulatorScrollView::Refresh() {
    UiDataStorageNodeSelector* data = node.Get();
    ScrollViewSelector* selector = scrollViewSelector.Get();
    if (!data || !selector) return;
    std::string state = data->CurrentStateString();
    if (state == previousState) return;
    // Remembered only once Select accepts it; a refusal leaves previousState as it was, so the
    // next refresh asks again.
    if (selector->Select(state)) previousState = std::move(state);
}

void RegisterSelectorPopulators() {
    Register<UiSelectorPopulator, UiSelectorPopulatorEnable, UiSelectorPopulatorImage, UiSelectorPopulatorImageColour,
             UiParticleSelectorActivatePopulator, UiSelectorPopulatorScrollView>();
}

}  // namespace Kelvane::Ui
