#include "ui/widgets/base/populator.h"

#include <algorithm>

#include "engine/scene/application.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

void UiPopulator::OnEnabled() {
    if (!wasSetup) return;
    if (!UseObservers()) RegisterForUpdate();
    Refresh();
}

void UiPopulator::OnDisabled() {
    // Observers stay subscribed, so that an element that is switched off still follows its node.
    if (wasSetup && !UseObservers()) UnregisterForUpdate();
}

void UiPopulator::OnDestroyed() {
    // Only what a successful set-up acquired is released: one never set up may share its node, or its target, with
    // one that was, and must leave what that one holds there.
    if (wasSetup) {
        if (UseObservers()) UnregisterObservers();
        Shutdown();
    }
    observations.clear();
    ExtendedSerialisationBehaviour::OnDestroyed();
}

void UiPopulator::OnFirstFrame() {
    if (!Setup()) {
        SetEnabled(false);
        return;
    }
    if (UseObservers()) {
        RegisterObservers();
    } else {
        RegisterForUpdate();
    }
    wasSetup = true;
    Refresh();
}

UpdateState UiPopulator::OnFrame() {
    if (const UiDataStorageNode* node = Node(); node && node->AnimatorReferenceCount() > 0) OnAnimate();
    Refresh();
    return UpdateState::Updating;
}

void UiPopulator::UnregisterForObservation(const void* value) {
    auto found = std::find_if(observations.begin(), observations.end(),
                              [value](const auto& observation) { return observation.first == value; });
    if (found != observations.end()) observations.erase(found);
}

float UiDeltaTime(const UiDataStorageNode* node) {
    if (const UiManager* manager = node ? node->Manager() : nullptr) return manager->DeltaTime();
    return std::min(Time().UnscaledDeltaTime(), UiManager::maximumDeltaTime);
}

namespace Detail {
void ThrowWrongPopulatorNode(const UiPopulator& populator, const UiDataStorageNode& node) {
    throw InvalidCastError("The node '" + node.GetDisplayName() + "' is a " + node.GetType().name + ", which '" +
                           populator.Name() + "' cannot show");
}
}  // namespace Detail

}  // namespace Kelvane::Ui
