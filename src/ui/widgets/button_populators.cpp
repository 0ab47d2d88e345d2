/*
 * Queues pointer events as they arrive and hands them to the bound node later, in `Feedback`,
 * while `Refresh` carries values the other way, from node to button. `Setup` needs both a button
 * and a node, then calls `Initialise`, which ties each value to its node and to the widget's
 * current state. Pointer handlers append to `clickStates` and keep the latest event data; the late
 * pass replays that queue, times holds, handles the back key, then empties it. The draggable
 * variant delivers its drags from `Refresh` instead, merged into one call.
 */
#include "ui/widgets/button_populators.h"

#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

void UiFeedbackPopulator::OnEnabled() {
    UiPopulator::OnEnabled();
    // Before setup has succeeded there is no bound node to deliver to, so the immediate pass is
    // skipped.
    if (WasSetup()) Feedback();
}

UpdateState UiFeedbackPopulator::OnLateFrame() {
    Feedback();
    return UpdateState::Updating;
}

void UiFeedbackPopulator::RegisterForUpdate() {
    UiPopulator::RegisterForUpdate();
    // The call is qualified because this class's own `RegisterForUpdate` hides the overload that
    // takes an update type. `UnregisterForUpdate` has to mirror both steps.
    EngineBehaviour::RegisterForUpdate(UpdateType::LateFrame);
}

void UiFeedbackPopulator::UnregisterForUpdate() {
    UiPopulator::UnregisterForUpdate();
    EngineBehaviour::UnregisterForUpdate(UpdateType::LateFrame);
}

void UiInteractablePopulator::Describe(TypeBuilder<UiInteractablePopulator>& type) {
    type.Base<UiFeedbackPopulator>()
        .Field("button", &UiInteractablePopulator::button)
        .Field("allowImageChanges", &UiInteractablePopulator::allowImageChanges)
        .Field("imageChangeFlags", &UiInteractablePopulator::imageChangeFlags);
}

bool UiInteractablePopulator::Setup() {
    if (!button.Get() || !InteractableData()) return false;
    // Explicit flags win: with `allowImageChanges` set, flags of 0 become 3 (colour and material),
    // while flags of 1 stay 1.
    if (allowImageChanges && imageChangeFlags == None) imageChangeFlags = Colour | Material;
    Initialise();
    return true;
}

void UiInteractablePopulator::Initialise() {
    UiDataStorageNodeInteractable& data = *InteractableData();
    Button& target = *button.Get();
    interactableValue = {data, data.pressEnabled, target.Interactable()};
    if (!(imageChangeFlags & Colour)) return;
    // Both colours start from the image's present colour. Without an `Image` on the button they
    // stay unbound, and `Refresh` makes the same check before reading them.
    if (const Graphic* image = target.GetComponent<Image>()) {
        colourValue = {data, data.colour, image->GetColour()};
        disabledColourValue = {data, data.disabledColour, image->GetColour()};
    }
}

void UiInteractablePopulator::Refresh() {
    Button* target = button.Get();
    if (!target) return;
    const bool interactable = interactableValue.Value();
    // Writes happen only on a difference, here and for the colour below, so an unchanged node
    // leaves the widget untouched.
    if (target->Interactable() != interactable) target->SetInteractable(interactable);
    if (!(imageChangeFlags & Colour)) return;
    if (Image* image = target->GetComponent<Image>()) {
        const auto colour = interactable ? colourValue.Value() : disabledColourValue.Value();
        if (image->GetColour() != colour) image->SetColour(colour);
    }
}

void UiInteractablePopulator::OnDisabled() {
    pointerData.reset();
    UiFeedbackPopulator::OnDisabled();
}

// False without a button, which makes `Feedback` drop its queue.
bool UiInteractablePopulator::ButtonInteractable() const {
    const Button* target = button.Get();
    return target && target->IsInteractable();
}

void UiButtonPopulator::Describe(TypeBuilder<UiButtonPopulator>& type) {
    type.Base<UiInteractablePopulator>()
        .Field("buttonData", &UiButtonPopulator::node)
        .Field("multiTouchCancelsButtonInteraction", &UiButtonPopulator::multiTouchCancelsButtonInteraction)
        .Field("preventAccidentalSwipeTouch", &UiButtonPopulator::preventAccidentalSwipeTouch)
        .Field("accidentalSwipeMaxTime", &UiButtonPopulator::accidentalSwipeMaxTime)
        .Field("accidentalSwipeMinDistance", &UiButtonPopulator::accidentalSwipeMinDistance)
        .Field("holdDownDuration", &UiButtonPopulator::holdDownDuration);
}

void UiButtonPopulator::Register(UiDataStorageNode* value) {
    if (!value) {
        node = nullptr;
        return;
    }
    auto* typed = dynamic_cast<UiDataStorageNodeButton*>(value);
    // `node` is assigned only after this check, so a node of another type does not replace the
    // current one.
    if (!typed) Detail::ThrowWrongPopulatorNode(*this, *value);
    node = typed;
}

void UiButtonPopulator::Initialise() {
    UiInteractablePopulator::Initialise();
    // The dereference relies on `Setup` having rejected a null `InteractableData`, which is this
    // same node.
    UiDataStorageNodeButton& data = *node.Get();
    holdDuration = {data, data.holdDuration, holdDownDuration};
}

void UiButtonPopulator::OnPointerDown(PointerEventData& data) {
    pointerData = data;
    clickStates.push_back(ClickState::PressedDown);
    hasBeenTouchedDown = true;
    // A new press lifts an earlier multi-touch cancellation; `Feedback` sets it again if more than
    // one finger is still down.
    cancelButtonInteractionsAfterTouchedDown = false;
    timeOnTouchDown = Time().GameTime();
}

void UiButtonPopulator::OnPointerUp(PointerEventData& data) {
    if (cancelButtonInteractionsAfterTouchedDown) return;
    pointerData = data;
    clickStates.push_back(ClickState::PressedUp);
}

void UiButtonPopulator::OnClick(PointerEventData& data) {
    if (cancelButtonInteractionsAfterTouchedDown) return;
    // Both conditions must hold. With the defaults, a click 0.1 s after the press and 30 units
    // away is dropped, but the same click after 0.3 s counts. Only the click is lost: the release
    // was queued separately.
    if (preventAccidentalSwipeTouch && Time().GameTime() - timeOnTouchDown < accidentalSwipeMaxTime &&
        glm::distance(data.position, data.pressPosition) > accidentalSwipeMinDistance) {
        return;
    }
    pointerData = data;
    clickStates.push_back(ClickState::Clicked);
}

void UiButtonPopulator::OnDisabled() {
    // A click queued before the disable is not delivered after a later enable, and no hold outlives the press.
    clickStates.clear();
    checkClickStates.clear();
    ResetPress();
    UiInteractablePopulator::OnDisabled();
}

bool UiButtonPopulator::Accessible() {
    Button* target = button.Get();
    EventSystem* events = EventSystem::Current();
    auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!events || !rect) return false;
    PointerEventData probe;
    probe.position = probe.pressPosition = rect->ScreenRect().Centre();
    std::vector<RaycastResult> hits;
    events->RaycastAll(probe, hits);
    if (hits.empty()) return false;
    probe.pointerCurrentRaycast = probe.pointerPressRaycast = hits.front();
    // The front hit may be a child of the button, so the event climbs to whichever object handles
    // it, and that object is compared with the button's own. With no handler the result is false.
    SceneObject* handler = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hits.front().object.Get(), probe,
                                                                                &IPointerDownHandler::OnPointerDown);
    return handler == &target->GetObject();
}

void UiButtonPopulator::Feedback() {
    UiDataStorageNodeButton* data = node.Get();
    if (!data) return;
    PointerEventData* eventData = pointerData ? &*pointerData : nullptr;
    const double now = Time().GameTime();
    // The delivery sits in a lambda so that its early returns still reach the clearing and touch
    // tracking below.
    [&] {
        if (!ButtonInteractable()) {
            // The queued events are dropped, and with them the press being timed.
            ResetPress();
            return;
        }
        if (data->backButtonMode != UiDataStorageNodeButton::BackButtonMode::None) {
            const Input& input = App().Service<Input>();
            // The answer is kept for this pass because each probe sends a real pointer-down; a
            // back key pressed and released in one frame probes once.
            std::optional<bool> accessible;
            auto isAccessible = [&] {
                if (!accessible) accessible = Accessible();
                return *accessible;
            };
            if (input.KeyPressed(Key::Back) && isAccessible()) {
                data->OnPressedDown(nullptr);
                backKeyHandled = true;
            }
            // A release counts if the press was taken here, even when something has covered the
            // button since, or if the button can be reached now.
            if (input.KeyReleased(Key::Back) && (backKeyHandled || isAccessible())) {
                backKeyHandled = false;
                data->OnPressedUp(nullptr);
                data->OnPressed(nullptr);
                return;
            }
            // The probe may have queued a `PressedDown` through this populator's own handler.
            // Returning here keeps the node from receiving that press twice.
            if (input.KeyPressed(Key::Back) && backKeyHandled) return;
        }
        if (data->backButtonMode == UiDataStorageNodeButton::BackButtonMode::BackOnly) return;
        // The loop walks a copy, so a node callback that queues another event cannot invalidate
        // the iteration.
        checkClickStates = clickStates;
        for (ClickState state : checkClickStates) {
            switch (state) {
                case ClickState::PressedDown:
                    data->OnPressedDown(eventData);
                    pressedTime = now;
                    wasHeld = false;
                    break;
                case ClickState::PressedUp:
                    data->OnPressedUp(eventData);
                    ResetPress();
                    break;
                case ClickState::Clicked:
                    // `wasHeld` outlasts the release and is reset by the next press. With a hold
                    // of 0.5 s, a press at 10.0 is held at 10.5, and the click that follows a
                    // release at 10.8 is swallowed.
                    if (!wasHeld) data->OnPressed(eventData);
                    ResetPress();
                    break;
            }
        }
        const float hold = holdDuration.Value();
        // A `pressedTime` of 0 means no press is being timed, and a duration of 0 or less turns
        // holds off. Resetting it makes `OnHeld` fire once per press.
        if (pressedTime > 0 && hold > 0 && now - pressedTime >= hold) {
            ResetPress();
            wasHeld = true;
            data->OnHeld();
        }
    }();
    pointerData.reset();
    clickStates.clear();
    checkClickStates.clear();

    const int touches = App().Service<Input>().TouchCount();
    if (multiTouchCancelsButtonInteraction) {
        if (!hasBeenTouchedDown) return;
        if (!cancelButtonInteractionsAfterTouchedDown && touches > 1) {
            // This comes after delivery, so events already replayed this frame stand; later
            // releases and clicks are refused by the handlers.
            cancelButtonInteractionsAfterTouchedDown = true;
            ResetPress();
        }
    }
    // The cancellation ends only once all fingers are up, so lifting one of two does not revive
    // the click.
    if (hasBeenTouchedDown && touches == 0) {
        hasBeenTouchedDown = false;
        cancelButtonInteractionsAfterTouchedDown = false;
    }
}

bool UiButtonDraggablePopulator::Setup() {
    // `Register` accepts any button node, so the draggable type is checked here, before the base
    // setup binds anything.
    if (!dynamic_cast<UiDataStorageNodeDraggableButton*>(node.Get()) || !UiButtonPopulator::Setup()) return false;
    wasDragged = false;
    return true;
}

void UiButtonDraggablePopulator::OnDrag(PointerEventData& data) {
    wasDragged = true;
    dragData = data;
}

void UiButtonDraggablePopulator::Refresh() {
    UiButtonPopulator::Refresh();
    // `OnDrag` sets the flag and the data together, so a true `wasDragged` guarantees `dragData`
    // has a value. Drags on a button that takes no presses are discarded below.
    if (ButtonInteractable() && wasDragged) {
        if (auto* draggable = dynamic_cast<UiDataStorageNodeDraggableButton*>(node.Get()))
            draggable->OnDrag(&*dragData);
    }
    dragData.reset();
    wasDragged = false;
}

void RegisterButtonPopulators() {
    Register<UiFeedbackPopulator, UiInteractablePopulator, UiButtonPopulator, UiButtonDraggablePopulator>();
}

}  // namespace Kelvane::Ui
