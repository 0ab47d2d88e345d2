#pragma once

#include <memory>
#include <string>

#include "engine/canvas/layout_groups.h"
#include "engine/platform/text_entry.h"
#include "ui/widgets/controls/button_populators.h"
#include "ui/widgets/fitting/screen_fitting.h"
#include "ui/widgets/images/kelvane_image.h"

namespace Kelvane::Ui {

/// An interactable populator of one node type: the click recorded in the frame reaches the node's `OnPressed` in
/// the late pass, once, while the button takes presses.
template <class TNode>
class UiPressablePopulatorOf : public UiInteractablePopulator {
public:
    static void Describe(TypeBuilder<UiPressablePopulatorOf>& type) { type.template Base<UiInteractablePopulator>(); }

    UiDataStorageNode* Node() const override { return node.Get(); }
    UiDataStorageNodeInteractable* InteractableData() const override { return node.Get(); }
    void Register(UiDataStorageNode* value) override {
        if (!value) {
            node = nullptr;
            return;
        }
        auto* typed = dynamic_cast<TNode*>(value);
        if (!typed) Detail::ThrowWrongPopulatorNode(*this, *value);
        node = typed;
    }
    void Feedback() override {
        if (pointerData && ButtonInteractable()) {
            if (TNode* data = node.Get()) data->OnPressed(&*pointerData);
        }
        pointerData.reset();
    }

    Ref<TNode> node;
};

/// An on/off switch: the knob slides over `slideDuration` seconds of UI time towards the node's state, by
/// `sliderOffset` times its own size, and the fill's aspect ratio follows from its authored one to `fillRatio`.
/// A duration of 0 jumps.
///
///     UiSwitchPopulator: { switchData: panel/music, button: ., slider: Knob, sliderOffset: [1, 0] }
class UiSwitchPopulator final : public UiPressablePopulatorOf<UiDataStorageNodeSwitch> {
public:
    static void Describe(TypeBuilder<UiSwitchPopulator>& type);

    void Refresh() override;
    float SliderAlpha() const { return sliderAlpha; }

    Ref<RectTransform> slider;
    Ref<AspectRatioFitter> fillFitter;
    Vector2 sliderOffset{0};
    float fillRatio = 1;
    float slideDuration = 0.25f;

protected:
    void Initialise() override;

private:
    ElementValue<BooleanValue> stateValue;
    Vector2 sliderPosition{0};
    float fillAspectRatio = 1;
    float sliderAlpha = 0;
};

/// A link's formatted text on our own text, every frame.
class UiUrlButtonPopulator final : public UiPressablePopulatorOf<UiDataStorageNodeUrlButton> {
public:
    static void Describe(TypeBuilder<UiUrlButtonPopulator>& type);

    void Refresh() override;

    Ref<KelvaneMeshText> text;

protected:
    bool Setup() override;
};

/// A button that opens the on-screen keyboard, one at a time, and hands what was typed to its node when it is
/// confirmed; a cancelled keyboard changes nothing.
class UiTextEntryButtonPopulatorBase : public UiPressablePopulatorOf<UiDataStorageNodeTextEntryButton> {
public:
    static void Describe(TypeBuilder<UiTextEntryButtonPopulatorBase>& type);

    void Refresh() override;
    bool KeyboardOpen() const { return keyboard != nullptr; }

    virtual bool Autocorrection() const = 0;
    virtual bool Multiline() const = 0;
    /// In characters; 0 is no limit.
    virtual int CharacterLimit() const = 0;
    virtual KeyboardType GetKeyboardType() const = 0;
    virtual const std::string& CurrentText() const = 0;
    virtual void SetCurrentText(std::string value) = 0;

    bool secure = false, alert = false;

protected:
    void OnClick(PointerEventData& data) override;

private:
    std::shared_ptr<TextEntrySession> keyboard;
};

class UiTextEntryButtonPopulator final : public UiTextEntryButtonPopulatorBase {
public:
    static void Describe(TypeBuilder<UiTextEntryButtonPopulator>& type);

    bool Autocorrection() const override { return autocorrection; }
    bool Multiline() const override { return multiline; }
    int CharacterLimit() const override { return characterLimit; }
    KeyboardType GetKeyboardType() const override { return keyboardType; }
    const std::string& CurrentText() const override { return currentText; }
    void SetCurrentText(std::string value) override { currentText = std::move(value); }

    bool autocorrection = true, multiline = false;
    int characterLimit = 0;
    KeyboardType keyboardType = KeyboardType::Default;

private:
    std::string currentText;
};

/// An e-mail address entry: it keeps the address trimmed, and shows `alertImage` while it is not valid.
class UiEmailEntryButtonPopulator final : public UiTextEntryButtonPopulatorBase {
public:
    static void Describe(TypeBuilder<UiEmailEntryButtonPopulator>& type);

    bool Autocorrection() const override { return false; }
    bool Multiline() const override { return false; }
    int CharacterLimit() const override { return 254; }
    KeyboardType GetKeyboardType() const override { return KeyboardType::Email; }
    const std::string& CurrentText() const override { return currentText; }
    void SetCurrentText(std::string value) override;

    Ref<KelvaneImage> alertImage;

protected:
    bool Setup() override;

private:
    std::string currentText;
};

void RegisterEntryPopulators();

}  // namespace Kelvane::Ui
