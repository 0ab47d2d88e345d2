/*
 * Ties toggles, toggle groups, sliders and anti-buttons to their nodes. Each Setup refuses to run
 * without both the node and the control, then binds values or subscribes to the control's events.
 * Refresh pushes node values to the control, and the event handlers carry changes the other way.
 * AntiButton is the source rather than a binding: it polls the first touch each frame and raises
 * the events that UiAntiButtonPopulator forwards.
 */
#include "ui/widgets/controls/control_populators.h"

#include <vector>

#include "engine/canvas/event_system.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

void UiTogglePopulator::Describe(TypeBuilder<UiTogglePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeToggle>>()
        .Field("toggleData", &UiTogglePopulator::node)
        .Field("toggle", &UiTogglePopulator::toggle)
        .Field("toggleOnSceneObject", &UiTogglePopulator::toggleOnSceneObject);
}

bool UiTogglePopulator::Setup() {
    UiDataStorageNodeToggle* data = node.Get();
    Toggle* target = toggle.Get();
    if (!data || !target) return false;
    // The connection is kept in a member because the handler captures this.
    changed = target->ValueChanged.Add([this](bool value) { OnChanged(value); });
    ticked = {*data, data->ticked, target->IsOn()};
    // OnChanged runs only when the toggle changes, so the object's first state has to be set here.
    if (SceneObject* shown = toggleOnSceneObject.Get()) shown->SetActive(ticked.Value());
    return true;
}

void UiTogglePopulator::Refresh() {
    // Written on every refresh, so a player's change lasts only if the node takes it up through
    // OnTickedChanged.
    if (Toggle* target = toggle.Get()) target->SetIsOn(ticked.Value());
}

void UiTogglePopulator::OnChanged(bool value) {
    if (SceneObject* shown = toggleOnSceneObject.Get()) shown->SetActive(value);
    // The node is fetched anew, as it may have been detached since Setup; the shown object follows
    // the toggle either way.
    if (UiDataStorageNodeToggle* data = node.Get()) data->OnTickedChanged(value);
}

void UiToggleGroupPopulator::Describe(TypeBuilder<UiToggleGroupPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeToggleGroup>>()
        .Field("toggleGroupData", &UiToggleGroupPopulator::node)
        .Field("toggleGroup", &UiToggleGroupPopulator::toggleGroup);
}

bool UiToggleGroupPopulator::Setup() {
    UiDataStorageNodeToggleGroup* data = node.Get();
    ToggleGroup* group = toggleGroup.Get();
    if (!data || !group) return false;
    allowSwitchOff = {*data, data->allowSwitchOff, group->allowSwitchOff};
    return true;
}

void UiToggleGroupPopulator::Refresh() {
    // One way only: the group raises nothing that would be passed back to the node.
    if (ToggleGroup* group = toggleGroup.Get()) group->allowSwitchOff = allowSwitchOff.Value();
}

void UiSliderPopulator::Describe(TypeBuilder<UiSliderPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeSlider>>()
        .Field("sliderData", &UiSliderPopulator::node)
        .Field("slider", &UiSliderPopulator::slider);
}

bool UiSliderPopulator::Setup() {
    UiDataStorageNodeSlider* data = node.Get();
    Slider* target = slider.Get();
    if (!data || !target) return false;
    changed = target->ValueChanged.Add([this](float value) {
        // Looks the node up at each change instead of capturing it, so a change after the node is
        // gone is ignored.
        if (UiDataStorageNodeSlider* owner = node.Get()) owner->OnSliderChanged(value);
    });
    sliderValue = {*data, data->value, target->Value()};
    maximumValue = {*data, data->maximumValue, target->maxValue};
    minimumValue = {*data, data->minimumValue, target->minValue};
    // The only place where the limits are applied; the range values are not read again by Refresh.
    target->SetLimits(minimumValue.Value(), maximumValue.Value());
    return true;
}

void UiSliderPopulator::Refresh() {
    if (Slider* target = slider.Get()) target->SetValue(sliderValue.Value());
}

bool AntiButton::ChildPressed() const {
    EventSystem* events = EventSystem::Current();
    const Input& input = App().Service<Input>();
    // With no event system the answer is false, which EngineFrame takes as a press outside the
    // element.
    if (!events || input.TouchCount() == 0) return false;
    PointerEventData data;
    data.position = input.Touches().front().position;
    std::vector<RaycastResult> hits;
    events->RaycastAll(data, hits);
    // Goes through all hits, not just the front one, so the element counts even when something
    // else is drawn over it.
    for (const RaycastResult& hit : hits) {
        if (!hit.object) continue;
        // Climbs from the hit to the root: a touch on a label nested in the element finds it at a
        // parent. The comparison is by identity, so another AntiButton on the way does not count.
        for (SceneObject* at = hit.object.Get(); at; at = at->Parent()) {
            for (AntiButton* button : at->GetComponents<AntiButton>()) {
                if (button == this) return true;
            }
        }
    }
    return false;
}

void AntiButton::EngineFrame() {
    const Input& input = App().Service<Input>();
    if (input.TouchCount() == 0) return;
    const TouchPhase phase = input.Touches().front().phase;
    // Listeners are checked before ChildPressed, which is what spares the ray when there are none.
    if (phase == TouchPhase::Began && !onPressedDown.Empty()) {
        if (!ChildPressed()) onPressedDown();
        return;
    }
    // Judged by where the finger lifts, not where it went down: a touch that starts on the element
    // and ends outside raises onPressedUp without an onPressedDown. Phases other than Began and
    // Ended raise nothing.
    if ((phase == TouchPhase::Ended) && !onPressedUp.Empty() && !ChildPressed()) onPressedUp();
}

void UiAntiButtonPopulator::Describe(TypeBuilder<UiAntiButtonPopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeAntiButton>>()
        .Field("antiButtonData", &UiAntiButtonPopulator::node)
        .Field("antiButton", &UiAntiButtonPopulator::antiButton);
}

bool UiAntiButtonPopulator::Setup() {
    if (!node || !antiButton) return false;
    // Both handlers fetch the node when they fire, so a press after it is detached does nothing.
    // Everything arrives through these events, which is why Refresh is empty.
    down = antiButton->onPressedDown.Add([this] {
        if (UiDataStorageNodeAntiButton* data = node.Get()) data->OnPressedDown();
    });
    up = antiButton->onPressedUp.Add([this] {
        if (UiDataStorageNodeAntiButton* data = node.Get()) data->OnPressedUp();
    });
    return true;
}

void RegisterControlPopulators() {
    Register<UiTogglePopulator, UiToggleGroupPopulator, UiSliderPopulator, AntiButton, UiAntiButtonPopulator>();
}

}  // namespace Kelvane::Ui
