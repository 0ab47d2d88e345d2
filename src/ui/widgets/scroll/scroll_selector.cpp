/*
 * Finds a spot by its id and eases the scroll view there over the following frames. Select looks
 * the id up and starts the frame update; OnFrame takes it from there through
 * ScrollRect::EaseTowards and leaves the update on arrival, on a drag or when the target is gone.
 * The locator is held as a plain pointer, so a reference to its owner is kept beside it and must
 * be tested before the pointer is used.
 */
#include "ui/widgets/scroll/scroll_selector.h"

#include "engine/canvas/rect_transform.h"

namespace Kelvane::Ui {

void ScrollViewLocator::Describe(TypeBuilder<ScrollViewLocator>& type) {
    type.Base<EngineBehaviour>().Field("locatorId", &ScrollViewLocator::locatorId).Primary("locatorId");
}

void ScrollViewSelector::Describe(TypeBuilder<ScrollViewSelector>& type) {
    type.Base<EngineBehaviour>()
        .Field("scrollRect", &ScrollViewSelector::scrollRect)
        .Field("content", &ScrollViewSelector::content)
        .Field("locatorList", &ScrollViewSelector::locatorList)
        .Field("locatorContainerList", &ScrollViewSelector::locatorContainerList)
        .Field("smoothing", &ScrollViewSelector::smoothing);
}

void ScrollViewSelector::OnWake() {
    EngineBehaviour::OnWake();
    locatorMap.Clear();
    for (const Ref<ScrollViewLocator>& locator : locatorList) {
        if (locator) locatorMap.Add(locator->Id(), locator);
    }
    // Registered without a target so that the first frame pass can set ready; until then Select
    // refuses.
    RegisterForUpdate(UpdateType::Frame);
}

bool ScrollViewSelector::Select(const std::string& id) {
    if (!ready) return false;
    currentLocator = nullptr;
    currentOwner = nullptr;
    // Fixed locators take precedence over list rows with the same id; among the lists, the first
    // that has the id wins.
    if (const Ref<ScrollViewLocator>* fixed = locatorMap.Find(id); fixed && *fixed) {
        currentLocator = fixed->Get();
        currentOwner = fixed->Get();
    } else {
        for (const Ref<UiLocatorContainerPopulator>& container : locatorContainerList) {
            if (!container) continue;
            const OrderedMap<std::string, IUiLocator*> locators = container->GetLocators();
            if (IUiLocator* const* found = locators.Find(id)) {
                currentLocator = *found;
                // The interface pointer cannot tell when its object dies, but this reference can.
                // If the cast fails it stays empty, and OnFrame treats the target as gone.
                currentOwner = dynamic_cast<Object*>(*found);
                break;
            }
        }
    }
    // A selection made in mid-easing just swaps the target: the update is already registered and
    // the flags are left alone.
    if (currentLocator && !IsRegisteredForUpdate(UpdateType::Frame)) {
        cancelled = finished = false;
        RegisterForUpdate(UpdateType::Frame);
    }
    return true;
}

void ScrollViewSelector::SetNormalizedPosition(Vector2 position) {
    if (scrollRect) scrollRect->SetNormalisedPosition(position);
}

UpdateState ScrollViewSelector::OnFrame() {
    if (!ready) {
        ready = true;
        return UpdateState::Finished;
    }
    ScrollRect* scroll = scrollRect.Get();
    // An id that was not found, or a row that has gone, leaves nothing to ease to.
    if (!scroll || !content || !currentLocator || !currentOwner) {
        currentLocator = nullptr;
        return UpdateState::Finished;
    }
    if (scroll->Dragging()) {
        cancelled = true;
        return UpdateState::Finished;
    }
    // Waits for an inactive target by staying in the update, without moving the view.
    if (!currentLocator->Active()) return UpdateState::Updating;
    const Vector2 view = scroll->ViewRect().LocalRect().Size();
    // Taking off the whole view size puts the spot at the viewport's upper-right corner, as far as
    // the scroll limits allow. A spot at (300, -100) in a 200 x 400 view gives (100, -500).
    const Vector2 point = currentLocator->Position() - view;
    if (!scroll->EaseTowards(*content, point, smoothing, Time().DeltaTime(), PositionDifferenceEpsilon, false)) {
        return UpdateState::Updating;
    }
    finished = true;
    currentLocator = nullptr;
    return UpdateState::Finished;
}

void RegisterScrollSelector() {
    Register<ScrollViewLocator, ScrollViewSelector>();
}

}  // namespace Kelvane::Ui
