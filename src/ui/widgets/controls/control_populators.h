#pragma once

#include "engine/canvas/controls.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// A toggle both ways: the node's flag is written every frame, and the toggle's own change (the player's, or the
/// node's coming back) reaches the node through `OnTickedChanged`. `toggleOnSceneObject` shows while it is on.
///
///     UiTogglePopulator: { toggleData: panel/sound, toggle: ., toggleOnSceneObject: Tick }
class UiTogglePopulator final : public UiPopulatorOf<UiDataStorageNodeToggle> {
public:
    static void Describe(TypeBuilder<UiTogglePopulator>& type);

    void Refresh() override;
    Toggle* ToggleComponent() const { return toggle.Get(); }

    Ref<Toggle> toggle;
    Ref<SceneObject> toggleOnSceneObject;

protected:
    bool Setup() override;

private:
    void OnChanged(bool value);

    ElementValue<BooleanValue> ticked;
    Connection changed;
};

/// Whether a toggle group may have none on.
class UiToggleGroupPopulator final : public UiPopulatorOf<UiDataStorageNodeToggleGroup> {
public:
    static void Describe(TypeBuilder<UiToggleGroupPopulator>& type);

    void Refresh() override;
    ToggleGroup* ToggleGroupComponent() const { return toggleGroup.Get(); }

    Ref<ToggleGroup> toggleGroup;

protected:
    bool Setup() override;

private:
    ElementValue<BooleanValue> allowSwitchOff;
};

/// A slider both ways; its range is taken from the node once, at set-up.
class UiSliderPopulator final : public UiPopulatorOf<UiDataStorageNodeSlider> {
public:
    static void Describe(TypeBuilder<UiSliderPopulator>& type);

    void Refresh() override;
    Slider* SliderComponent() const { return slider.Get(); }

    Ref<Slider> slider;

protected:
    bool Setup() override;

private:
    ElementValue<FloatValue> sliderValue, maximumValue, minimumValue;
    Connection changed;
};

/// Hears presses anywhere on the screen but on its own element and what lies below it: the first finger going down,
/// or, in another frame, coming up. It casts no ray while nobody listens.
class AntiButton final : public Component {
public:
    static void Describe(TypeBuilder<AntiButton>& type) { type.Base<Component>(); }

    /// Whether the UI under the first finger holds this element or one below it, at any depth of the hits.
    bool ChildPressed() const;
    void EngineFrame() override;

    Event<> onPressedDown, onPressedUp;
};

/// Hands an anti-button's presses to its node.
class UiAntiButtonPopulator final : public UiPopulatorOf<UiDataStorageNodeAntiButton> {
public:
    static void Describe(TypeBuilder<UiAntiButtonPopulator>& type);

    void Refresh() override {}

    Ref<AntiButton> antiButton;

protected:
    bool Setup() override;

private:
    Connection down, up;
};

void RegisterControlPopulators();

}  // namespace Kelvane::Ui
