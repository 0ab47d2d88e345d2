/*
 * Carries values from a node to its button and graphics in Refresh, and the player's input back to
 * the node in Feedback. Setup has to succeed first: it calls Initialise, which UiButtonPopulator
 * extends, to bind the node's values. The pointer handlers call nothing on the node; they push
 * states to clickStates and keep the latest event in pointerData. Feedback then applies the back
 * key, delivers the queue in order, checks the hold and empties everything. Drags take another
 * route, recorded by OnDrag and delivered from Refresh.
 */
#include "ui/widgets/controls/button_populators.h"

#include <algorithm>
#include <cctype>

#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "engine/scene/resources.h"
#include "ui/widgets/fitting/screen_fitting.h"

namespace Kelvane::Ui {

void UiFeedbackPopulator::OnEnabled() {
    UiPopulator::OnEnabled();
    // A populator that was set up before runs Feedback at once on being enabled again, without
    // waiting for the next late pass.
    if (WasSetup()) Feedback();
}

UpdateState UiFeedbackPopulator::OnLateFrame() {
    Feedback();
    return UpdateState::Updating;
}

void UiFeedbackPopulator::RegisterForUpdate() {
    UiPopulator::RegisterForUpdate();
    // Adds the late pass to whatever the base registers for. UnregisterForUpdate has to mirror
    // this pair, or one of the two registrations would outlive a disable.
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
        .Field("imageChangeFlags", &UiInteractablePopulator::imageChangeFlags)
        .Field("imageList", &UiInteractablePopulator::imageList)
        .Field("textList", &UiInteractablePopulator::textList);
}

bool UiInteractablePopulator::Setup() {
    // Both the button and the node are required, and Initialise dereferences them without checking
    // again.
    if (!button.Get() || !InteractableData()) return false;
    // This has to come before Initialise, which builds looks only for the flags that are set. With
    // allowImageChanges on and no flags, the result is 3 (Colour and Material); flags already
    // holding Colour alone stay at 1.
    if (allowImageChanges && imageChangeFlags == None) imageChangeFlags = Colour | Material;
    Initialise();
    return true;
}

// Binds the enabled and disabled values of one graphic, for the flagged properties only. The
// caller has to check that look.graphic is set. Both states are given the graphic's present colour
// and material, read here because ShowLook later overwrites them on the graphic itself.
template <class TGraphic>
void UiInteractablePopulator::BuildLook(Look<TGraphic>& look, MaterialValue& material,
                                        MaterialValue& disabledMaterial) {
    UiDataStorageNodeInteractable& data = *InteractableData();
    const TGraphic& graphic = *look.graphic.Get();
    if (imageChangeFlags & Colour) {
        look.colourValue = {data, data.colour, graphic.GetColour()};
        look.disabledColourValue = {data, data.disabledColour, graphic.GetColour()};
    }
    if (imageChangeFlags & Material) {
        look.materialValue = {data, material, graphic.GetMaterialAsset()};
        look.disabledMaterialValue = {data, disabledMaterial, graphic.GetMaterialAsset()};
    }
}

void UiInteractablePopulator::Initialise() {
    UiDataStorageNodeInteractable& data = *InteractableData();
    Button& target = *button.Get();
    interactableValue = {data, data.pressEnabled, target.Interactable()};
    // Refresh makes the same test, so looks left unbuilt here are not read there.
    if (imageChangeFlags == None) return;
    buttonLook.graphic = target.GetComponent<Image>();
    if (buttonLook.graphic) BuildLook(buttonLook, data.material, data.disabledMaterial);
    for (ImageReference& reference : imageList) {
        if (reference.graphic) BuildLook(reference, data.material, data.disabledMaterial);
    }
    // Texts have their own pair of materials in the node, while images share the button's pair;
    // the colours are common to both.
    for (TextReference& reference : textList) {
        if (reference.graphic) BuildLook(reference, data.textMaterial, data.disabledTextMaterial);
    }
}

// Applies one look, touching only the properties that BuildLook bound for the current flags. A
// graphic that is missing is skipped.
template <class TGraphic>
void UiInteractablePopulator::ShowLook(Look<TGraphic>& look, bool interactable) {
    TGraphic* graphic = look.graphic.Get();
    if (!graphic) return;
    if (imageChangeFlags & Colour)
        graphic->SetColour(interactable ? look.colourValue.Value() : look.disabledColourValue.Value());
    if (!(imageChangeFlags & Material)) return;
    const std::shared_ptr<UiMaterial>& material =
        interactable ? look.materialValue.Peek() : look.disabledMaterialValue.Peek();
    // Our own texts take it as their override, which leaves their own material as it is.
    if (auto* text = dynamic_cast<KelvaneMeshText*>(graphic)) {
        text->SetOverrideMaterial(material);
    } else {
        graphic->SetMaterial(material);
    }
}

void UiInteractablePopulator::Refresh() {
    Button* target = button.Get();
    if (!target) return;
    // Read once, so that the button and all its graphics show the same state within a pass.
    const bool interactable = interactableValue.Value();
    if (target->Interactable() != interactable) target->SetInteractable(interactable);
    if (imageChangeFlags == None) return;
    ShowLook(buttonLook, interactable);
    for (ImageReference& reference : imageList) ShowLook(reference, interactable);
    for (TextReference& reference : textList) ShowLook(reference, interactable);
}

void UiInteractablePopulator::OnDisabled() {
    // Drops an event recorded but not yet consumed, so that it does not surface after the next
    // enable.
    pointerData.reset();
    UiFeedbackPopulator::OnDisabled();
}

// Asks the button's IsInteractable, not the Interactable flag that Refresh compares and writes. A
// missing button counts as not interactable.
bool UiInteractablePopulator::ButtonInteractable() const {
    const Button* target = button.Get();
    return target && target->IsInteractable();
}

// The quoted names are the keys used in layouts and may differ from the members: buttonData fills
// node. Renaming a member is harmless to layouts, renaming a key is not.
void UiButtonPopulator::Describe(TypeBuilder<UiButtonPopulator>& type) {
    type.Base<UiInteractablePopulator>()
        .Field("buttonData", &UiButtonPopulator::node)
        .Field("multiTouchCancelsButtonInteraction", &UiButtonPopulator::multiTouchCancelsButtonInteraction)
        .Field("preventAccidentalSwipeTouch", &UiButtonPopulator::preventAccidentalSwipeTouch)
        .Field("accidentalSwipeMaxTime", &UiButtonPopulator::accidentalSwipeMaxTime)
        .Field("accidentalSwipeMinDistance", &UiButtonPopulator::accidentalSwipeMinDistance)
        .Field("holdDownDuration", &UiButtonPopulator::holdDownDuration)
        .Field("animationBehaviour", &UiButtonPopulator::animationBehaviour, NonPublic());
}

// Null detaches the node. A node of another type is never stored.
void UiButtonPopulator::Register(UiDataStorageNode* value) {
    if (!value) {
        node = nullptr;
        return;
    }
    auto* typed = dynamic_cast<UiDataStorageNodeButton*>(value);
    if (!typed) Detail::ThrowWrongPopulatorNode(*this, *value);
    node = typed;
}

bool UiButtonPopulator::Setup() {
    // The base call refuses a missing node through InteractableData, so the node can be
    // dereferenced below. It also runs Initialise, which therefore comes before the animations are
    // loaded.
    if (!UiInteractablePopulator::Setup()) return false;
    UiDataStorageNodeButton& data = *node.Get();
    if (!data.UseClickAnimation()) return true;
    if (!animationBehaviour) {
        animationBehaviour = &GetObject().AddComponent<ClipPlayer>();
        animationBehaviour->SetPlaysAutomatically(false);
    }
    // Emptied first, since a repeated set-up would otherwise append every animation a second time.
    animationMap.clear();
    for (const Enumerator& value : Enumerators<ButtonAnimation>()) {
        std::string name = "Animation/animation_button_" + std::string(value.name);
        // The whole path is lowered, folder included: an enumerator called Bounce would load
        // animation/animation_button_bounce. The unsigned char parameter matters, because
        // std::tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        auto clip = App().GetResources().Load<AnimationClip>(name);
        if (clip) animationBehaviour->SetClip(clip);
        // An animation without a clip still gets an entry, with null, and PrepareAnimation then
        // shows nothing for it.
        animationMap.emplace_back(static_cast<ButtonAnimation>(value.value), std::move(clip));
    }
    return true;
}

// Runs on each delivered press when the node uses click animations. currentAnimation records what
// the node asks for, even if no clip exists for it; the clip is looked up in the map that Setup
// filled.
void UiButtonPopulator::PrepareAnimation(UiDataStorageNodeButton& data) {
    if (!data.animation.Assigned()) {
        currentAnimation.reset();
        StopClip();
        return;
    }
    currentAnimation = data.animation.Value();
    for (const auto& [value, clip] : animationMap) {
        if (value == *currentAnimation) return StartClip(clip);
    }
    // Not in the map: the null clip still stops the one that is playing.
    StartClip(nullptr);
}

void UiButtonPopulator::StartClip(const std::shared_ptr<AnimationClip>& clip) {
    // Stopping comes before the null check, so a press without a clip also ends the previous
    // animation.
    StopClip();
    ClipPlayer* player = animationBehaviour.Get();
    if (!clip || !player) return;
    // Play takes a name, so the clip is first added to the player under that same name.
    player->AddClip(clip, clip->Name());
    player->SetClip(clip);
    player->Play(clip->Name());
}

void UiButtonPopulator::StopClip() {
    ClipPlayer* player = animationBehaviour.Get();
    if (!player || !player->IsPlaying()) return;
    // Back to the first frame, so that a press cut short leaves the button at its size.
    player->Rewind();
    player->Sample();
    player->Stop();
}

void UiButtonPopulator::Initialise() {
    UiInteractablePopulator::Initialise();
    UiDataStorageNodeButton& data = *node.Get();
    // The component's own holdDownDuration goes in along with the node's value.
    holdDuration = {data, data.holdDuration, holdDownDuration};
}

// Queues the press for Feedback and lifts any earlier cancellation. timeOnTouchDown serves the
// swipe rule alone; the hold is timed from pressedTime, which starts when the press is delivered.
void UiButtonPopulator::OnPointerDown(PointerEventData& data) {
    pointerData = data;
    clickStates.push_back(ClickState::PressedDown);
    hasBeenTouchedDown = true;
    cancelButtonInteractionsAfterTouchedDown = false;
    timeOnTouchDown = Time().GameTime();
}

void UiButtonPopulator::OnPointerUp(PointerEventData& data) {
    // After a second finger has cancelled the press, its release is not queued, and the node gets
    // no pressed-up call for it.
    if (cancelButtonInteractionsAfterTouchedDown) return;
    pointerData = data;
    clickStates.push_back(ClickState::PressedUp);
}

void UiButtonPopulator::OnClick(PointerEventData& data) {
    if (cancelButtonInteractionsAfterTouchedDown) return;
    // Both conditions have to hold for a click to be dropped. With the defaults, a touch that
    // moves 30 in 0.1 s is a swipe (0.1 < 0.25 and 30 > 10), while the same 30 over 0.4 s still
    // clicks. Only the click is withheld; a release already queued is still delivered.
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
    // Only the front hit counts: if it belongs to something else, that object's handler is found
    // and the comparison below fails.
    probe.pointerCurrentRaycast = probe.pointerPressRaycast = hits.front();
    SceneObject* handler = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hits.front().object.Get(), probe,
                                                                                &IPointerDownHandler::OnPointerDown);
    return handler == &target->GetObject();
}

void UiButtonPopulator::Feedback() {
    UiDataStorageNodeButton* data = node.Get();
    if (!data) return;
    // All states of one pass share the last recorded event: a press and release in the same frame
    // are both delivered with the release's data. It is null when no pointer event was recorded.
    PointerEventData* eventData = pointerData ? &*pointerData : nullptr;
    const double now = Time().GameTime();
    // The lambda lets each early return skip the remaining delivery and still reach the clean-up
    // after it, so no queued state survives into the next pass.
    [&] {
        if (!ButtonInteractable()) {
            // The queued events are dropped, and with them the press being timed.
            ResetPress();
            return;
        }
        if (data->backButtonMode != UiDataStorageNodeButton::BackButtonMode::None) {
            const Input& input = App().Service<Input>();
            // Kept for the rest of the pass, because Accessible really presses what it reaches: a
            // key pressed and released within one frame must not probe twice.
            std::optional<bool> accessible;
            auto isAccessible = [&] {
                if (!accessible) accessible = Accessible();
                return *accessible;
            };
            if (input.KeyPressed(Key::Back) && isAccessible()) {
                // Presses from the back key carry no pointer event, so the node's handlers are
                // given null.
                data->OnPressedDown(nullptr);
                backKeyHandled = true;
            }
            // A release whose press was accepted needs no second probe, even if something has
            // covered the button since. Otherwise the release is probed by itself.
            if (input.KeyReleased(Key::Back) && (backKeyHandled || isAccessible())) {
                backKeyHandled = false;
                data->OnPressedUp(nullptr);
                data->OnPressed(nullptr);
                return;
            }
            // The probe may have queued a PressedDown through OnPointerDown. Returning here keeps
            // it from reaching the node as a second press.
            if (input.KeyPressed(Key::Back) && backKeyHandled) return;
        }
        if (data->backButtonMode == UiDataStorageNodeButton::BackButtonMode::BackOnly) return;
        checkClickStates = clickStates;
        for (ClickState state : checkClickStates) {
            switch (state) {
                case ClickState::PressedDown:
                    data->OnPressedDown(eventData);
                    if (data->UseClickAnimation()) PrepareAnimation(*data);
                    // Starts the hold clock; zero means that no press is being timed.
                    pressedTime = now;
                    wasHeld = false;
                    break;
                case ClickState::PressedUp:
                    data->OnPressedUp(eventData);
                    ResetPress();
                    break;
                case ClickState::Clicked:
                    // The click that ends a long press is swallowed, since OnHeld has already
                    // answered it.
                    if (!wasHeld) data->OnPressed(eventData);
                    ResetPress();
                    break;
            }
        }
        // Checked after the queue, so a release delivered in this same pass wins over the hold.
        // With a hold of 0.5 and a press at 10.0, a pass at 10.4 does nothing and one at 10.52
        // calls OnHeld, once, because the reset clears the clock. A duration of zero or less turns
        // holding off.
        const float hold = holdDuration.Value();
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
        // Comes after delivery, so states queued before this pass have already reached the node;
        // the cancellation affects later releases, clicks and the hold.
        if (!cancelButtonInteractionsAfterTouchedDown && touches > 1) {
            cancelButtonInteractionsAfterTouchedDown = true;
            ResetPress();
        }
    }
    // Waits for the last finger to lift, so that a cancelled press stays cancelled while any touch
    // remains.
    if (hasBeenTouchedDown && touches == 0) {
        hasBeenTouchedDown = false;
        cancelButtonInteractionsAfterTouchedDown = false;
    }
}

bool UiButtonDraggablePopulator::Setup() {
    // Register accepts any button node, so the narrower type is enforced here, before the base
    // set-up changes anything.
    if (!dynamic_cast<UiDataStorageNodeDraggableButton*>(node.Get()) || !UiButtonPopulator::Setup()) return false;
    wasDragged = false;
    return true;
}

void UiButtonDraggablePopulator::OnDrag(PointerEventData& data) {
    // The flag and the data are set and cleared together, which is what allows Refresh to
    // dereference dragData on the flag alone.
    wasDragged = true;
    dragData = data;
}

void UiButtonDraggablePopulator::Refresh() {
    UiButtonPopulator::Refresh();
    if (ButtonInteractable() && wasDragged) {
        if (auto* draggable = dynamic_cast<UiDataStorageNodeDraggableButton*>(node.Get()))
            draggable->OnDrag(&*dragData);
    }
    // Cleared even when the drag was not delivered, so a drag made on a disabled button is not
    // reported once it is enabled.
    dragData.reset();
    wasDragged = false;
}

void RegisterButtonPopulators() {
    Register<UiFeedbackPopulator, UiInteractablePopulator, UiButtonPopulator, UiButtonDraggablePopulator>();
}

}  // namespace Kelvane::Ui
