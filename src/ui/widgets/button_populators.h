#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/controls.h"
#include "engine/canvas/pointer_events.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/widgets/populator.h"

namespace Kelvane::Ui {

/// A populator with a second step, `Feedback`, in the late pass after all frame work: input recorded during the frame
/// reaches the node there, once.
class UiFeedbackPopulator : public UiPopulator {
public:
    static void Describe(TypeBuilder<UiFeedbackPopulator>& type) { type.Base<UiPopulator>(); }

    void OnEnabled() override;
    UpdateState OnLateFrame() override;
    virtual void Feedback() = 0;

protected:
    void RegisterForUpdate() override;
    void UnregisterForUpdate() override;
};

/// An engine button bound to a pressable node: the node's press-enabled flag on the button, and the button image's
/// normal or disabled colour with it. It records the last click for the populators above it.
class UiInteractablePopulator : public UiFeedbackPopulator, public IPointerClickHandler {
public:
    enum ImageChangeFlags : std::uint32_t { None = 0, Colour = 1, Material = 2 };

    static void Describe(TypeBuilder<UiInteractablePopulator>& type);

    void OnDisabled() override;
    void OnPointerClick(PointerEventData& data) override { OnClick(data); }
    void Refresh() override;
    virtual UiDataStorageNodeInteractable* InteractableData() const = 0;

    Ref<Button> button;
    /// Older form of `imageChangeFlags`: both, when no flag is set.
    bool allowImageChanges = false;
    std::uint32_t imageChangeFlags = None;

protected:
    bool Setup() override;
    virtual void Initialise();
    virtual void OnClick(PointerEventData& data) { pointerData = data; }
    /// Whether the button takes presses now.
    bool ButtonInteractable() const;

    ElementValue<BooleanValue> interactableValue;
    ElementValue<ColourValue> colourValue, disabledColourValue;
    std::optional<PointerEventData> pointerData;
};

/// Turns the pointer events on a button into its node's pressed-down, pressed-up, held and pressed calls, queued and
/// delivered once a frame in the late pass: with a long-press rule, a rule against quick swipes that end on the
/// button, an optional rule that a second finger cancels, and the back key for `Back` buttons that nothing covers.
///
///     UiButtonPopulator: { buttonData: panel/buy, button: . }
class UiButtonPopulator : public UiInteractablePopulator, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class ClickState { PressedUp, PressedDown, Clicked };

    static void Describe(TypeBuilder<UiButtonPopulator>& type);

    UiDataStorageNodeInteractable* InteractableData() const override { return node.Get(); }
    UiDataStorageNode* Node() const override { return node.Get(); }
    void Register(UiDataStorageNode* value) override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisabled() override;
    void Feedback() override;
    /// Whether the button's centre, probed as a touch would be, reaches the button: nothing covers it. The probe
    /// really presses whatever it reaches.
    bool Accessible();

    bool HasButtonData() const { return node.Get() != nullptr; }
    Button* ButtonComponent() const { return button.Get(); }
    void SetButtonComponent(Button* value) { button = value; }

    Ref<UiDataStorageNodeButton> node;
    bool multiTouchCancelsButtonInteraction = false;
    bool preventAccidentalSwipeTouch = false;
    float accidentalSwipeMaxTime = 0.25f;
    float accidentalSwipeMinDistance = 10;
    float holdDownDuration = 0;

protected:
    void Initialise() override;
    void OnClick(PointerEventData& data) override;

private:
    /// Forgets the press being timed for a hold, so that a dropped release leaves no hold behind.
    void ResetPress() { pressedTime = 0; }

    ElementValue<FloatValue> holdDuration;
    std::vector<ClickState> clickStates, checkClickStates;
    bool hasBeenTouchedDown = false;
    bool cancelButtonInteractionsAfterTouchedDown = false;
    double timeOnTouchDown = 0;
    double pressedTime = 0;
    bool wasHeld = false;
    bool backKeyHandled = false;
};

/// A button that also reports drags: those between two frames reach the node as one, with the last drag's data.
class UiButtonDraggablePopulator final : public UiButtonPopulator, public IDragHandler {
public:
    static void Describe(TypeBuilder<UiButtonDraggablePopulator>& type) { type.Base<UiButtonPopulator>(); }

    void OnDrag(PointerEventData& data) override;
    void Refresh() override;

protected:
    bool Setup() override;

private:
    std::optional<PointerEventData> dragData;
    bool wasDragged = false;
};

void RegisterButtonPopulators();

}  // namespace Kelvane::Ui
