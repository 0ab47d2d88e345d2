#pragma once

#include <optional>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/image.h"
#include "engine/canvas/pointer_events.h"
#include "engine/canvas/text.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/widgets/base/populator.h"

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

/// An engine button bound to a pressable node: the node's press-enabled flag on the button, and with it the normal
/// or disabled colour and material of the button's image and of the listed images and texts. It records the last
/// click for the populators above it.
class UiInteractablePopulator : public UiFeedbackPopulator, public IPointerClickHandler {
public:
    enum ImageChangeFlags : std::uint32_t { None = 0, Colour = 1, Material = 2 };

    /// The enabled and disabled looks of one graphic.
    template <class TGraphic>
    struct Look {
        Ref<TGraphic> graphic;
        ElementValue<ColourValue> colourValue, disabledColourValue;
        ElementValue<MaterialValue> materialValue, disabledMaterialValue;
    };
    struct ImageReference : Look<Image> {
        static void Describe(TypeBuilder<ImageReference>& type) {
            type.Nested().Field("image", &ImageReference::graphic);
        }
    };
    struct TextReference : Look<Text> {
        static void Describe(TypeBuilder<TextReference>& type) { type.Nested().Field("text", &TextReference::graphic); }
    };

    static void Describe(TypeBuilder<UiInteractablePopulator>& type);

    void OnDisabled() override;
    void OnPointerClick(PointerEventData& data) override { OnClick(data); }
    void Refresh() override;
    virtual UiDataStorageNodeInteractable* InteractableData() const = 0;

    Ref<Button> button;
    /// Older form of `imageChangeFlags`: both, when no flag is set.
    bool allowImageChanges = false;
    std::uint32_t imageChangeFlags = None;
    std::vector<ImageReference> imageList;
    std::vector<TextReference> textList;

protected:
    bool Setup() override;
    virtual void Initialise();
    virtual void OnClick(PointerEventData& data) { pointerData = data; }
    /// Whether the button takes presses now.
    bool ButtonInteractable() const;

    ElementValue<BooleanValue> interactableValue;
    /// The button's own image.
    Look<Image> buttonLook;
    std::optional<PointerEventData> pointerData;

private:
    template <class TGraphic>
    void BuildLook(Look<TGraphic>& look, MaterialValue& material, MaterialValue& disabledMaterial);
    template <class TGraphic>
    void ShowLook(Look<TGraphic>& look, bool interactable);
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

    /// The click animation being shown, none when the node asks for none.
    std::optional<ButtonAnimation> CurrentAnimation() const { return currentAnimation; }
    /// The clip of each click animation, null where there is none; filled at set-up when the node uses them.
    const std::vector<std::pair<ButtonAnimation, std::shared_ptr<AnimationClip>>>& AnimationMap() const {
        return animationMap;
    }

    bool HasButtonData() const { return node.Get() != nullptr; }
    Button* ButtonComponent() const { return button.Get(); }
    void SetButtonComponent(Button* value) { button = value; }

    Ref<UiDataStorageNodeButton> node;
    bool multiTouchCancelsButtonInteraction = false;
    bool preventAccidentalSwipeTouch = false;
    float accidentalSwipeMaxTime = 0.25f;
    float accidentalSwipeMinDistance = 10;
    float holdDownDuration = 0;
    /// Plays the click animations; added when the node uses them and none is given.
    Ref<ClipPlayer> animationBehaviour;

protected:
    bool Setup() override;
    void Initialise() override;
    void OnClick(PointerEventData& data) override;

private:
    /// Forgets the press being timed for a hold, so that a dropped release leaves no hold behind.
    void ResetPress() { pressedTime = 0; }
    void PrepareAnimation(UiDataStorageNodeButton& data);
    void StartClip(const std::shared_ptr<AnimationClip>& clip);
    void StopClip();

    ElementValue<FloatValue> holdDuration;
    std::vector<ClickState> clickStates, checkClickStates;
    bool hasBeenTouchedDown = false;
    bool cancelButtonInteractionsAfterTouchedDown = false;
    double timeOnTouchDown = 0;
    double pressedTime = 0;
    bool wasHeld = false;
    bool backKeyHandled = false;
    std::optional<ButtonAnimation> currentAnimation;
    std::vector<std::pair<ButtonAnimation, std::shared_ptr<AnimationClip>>> animationMap;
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
