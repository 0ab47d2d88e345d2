#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/sorting_group.h"
#include "engine/canvas/ui_particles.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/base/populator.h"
#include "ui/widgets/fitting/screen_fitting.h"
#include "ui/widgets/images/kelvane_image.h"

namespace Kelvane::Ui {

/// Switches an object on and off with its node, even its own object: it observes, so it hears the node while off.
///
///     UiEnablePopulator: { enableData: panel/banner, enableSceneObject: Banner }
class UiEnablePopulator final : public UiPopulatorOf<UiDataStorageNodeEnable> {
public:
    static void Describe(TypeBuilder<UiEnablePopulator>& type);

    bool UseObservers() const override { return true; }
    void Refresh() override;

    Ref<SceneObject> enableSceneObject;

protected:
    bool Setup() override;
    void RegisterObservers() override { RegisterForObservation(enabledSelf); }
    void UnregisterObservers() override { UnregisterForObservation(&enabledSelf); }

private:
    ElementValue<BooleanValue> enabledSelf;
};

/// A canvas's object switched off with `disabled`, and its sorting.
class UiCanvasPopulator final : public UiPopulatorOf<UiDataStorageNodeCanvas> {
public:
    static void Describe(TypeBuilder<UiCanvasPopulator>& type);

    bool UseObservers() const override { return true; }
    void Refresh() override;

    Ref<Canvas> canvas;

protected:
    bool Setup() override;
    void RegisterObservers() override;
    void UnregisterObservers() override;

private:
    ElementValue<BooleanValue> disabled;
    ElementValue<BooleanValue> overrideSorting;
    ElementValue<IntegerValue> sortOrder;
};

/// A sorting group's order.
///
///     UiSortingGroupPopulator: { sortingGroupData: panel/popup, sortingGroup: . }
class UiSortingGroupPopulator final : public UiPopulatorOf<UiDataStorageNodeSortingGroup> {
public:
    static void Describe(TypeBuilder<UiSortingGroupPopulator>& type);
    void Refresh() override;

    Ref<SortingGroup> sortingGroup;

protected:
    bool Setup() override;

private:
    ElementValue<IntegerValue> sortingOrder;
};

/// A layout group's child alignment.
class UiLayoutGroupPopulator final : public UiPopulatorOf<UiDataStorageNodeLayoutGroup> {
public:
    static void Describe(TypeBuilder<UiLayoutGroupPopulator>& type);
    void Refresh() override;

    Ref<LayoutGroup> layoutGroup;

protected:
    bool Setup() override;

private:
    ElementValue<TextAnchorValue> childAlignment;
};

/// An aspect-ratio fitter's mode and ratio.
class UiAspectRatioFitterPopulator final : public UiPopulatorOf<UiDataStorageNodeAspectRatioFitter> {
public:
    static void Describe(TypeBuilder<UiAspectRatioFitterPopulator>& type);
    void Refresh() override;

    Ref<AspectRatioFitter> aspectRatioFitter;

protected:
    bool Setup() override;

private:
    ElementValue<AspectModeValue> aspectMode;
    ElementValue<FloatValue> aspectRatio;
};

/// An outline's colour.
class UiOutlinePopulator final : public UiPopulatorOf<UiDataStorageNodeOutline> {
public:
    static void Describe(TypeBuilder<UiOutlinePopulator>& type);
    void Refresh() override;

    Ref<Outline> outline;

protected:
    bool Setup() override;

private:
    ElementValue<ColourValue> colorValue;
};

/// The colour that UI particles start with.
class UiParticleEmitterPopulator final : public UiPopulatorOf<UiDataStorageNodeParticles> {
public:
    static void Describe(TypeBuilder<UiParticleEmitterPopulator>& type);
    void Refresh() override;

    Ref<UiParticles> particles;

protected:
    bool Setup() override;

private:
    ElementValue<ColourValue> colorValue;
};

/// Named colours and numbers of a graphic's material, from the holders of its node that have a value; the others
/// keep what the material was authored with. The graphic gets a copy of its material, its own for as long as the
/// populator lives, and its authored material back after.
///
///     UIMaterialPopulator: { graphicsData: panel/shine, graphics: . }
class UIMaterialPopulator final : public UiPopulatorOf<UiDataStorageNodeMaterial> {
public:
    static void Describe(TypeBuilder<UIMaterialPopulator>& type);
    void Refresh() override;

    const std::shared_ptr<UiMaterial>& Material() const { return material; }

    Ref<Graphic> graphics;

protected:
    bool Setup() override;
    void Shutdown() override;

private:
    std::shared_ptr<UiMaterial> original, material;
};

/// A fill that follows the node's progress, eased towards it when `smoothing` is above 0: the share of the distance
/// still left after a second. It drives whichever of its bar, image and our image are given.
class UiProgressPopulator final : public UiPopulatorOf<UiDataStorageNodeProgress> {
public:
    enum class SmoothingDirection { Both, Positive, Negative };
    BOOST_DESCRIBE_NESTED_ENUM(SmoothingDirection, Both, Positive, Negative)

    static void Describe(TypeBuilder<UiProgressPopulator>& type);
    void Refresh() override;

    float CurrentProgress() const { return currentProgress; }

    Ref<ProgressBarScaler> progressBar;
    Ref<Image> filledImage;
    Ref<KelvaneImage> filledKelvaneImage;
    bool inverted = false;
    float smoothing = 0;
    SmoothingDirection smoothingDirection = SmoothingDirection::Both;

protected:
    bool Setup() override;

private:
    float currentProgress = 0;
};

}  // namespace Kelvane::Ui

namespace Kelvane::Onboarding {

/// What onboarding finds an element by: its id, and the component and object it points at.
class IOnboardingObjectLocator {
public:
    virtual ~IOnboardingObjectLocator() = default;
    virtual std::string Id() const = 0;
    virtual Component* GetLinkedComponent() const = 0;
    virtual SceneObject& GetLinkedSceneObject() const = 0;
};

}  // namespace Kelvane::Onboarding

namespace Kelvane::Ui {

/// Names its element for onboarding: `_id`, or the node's id once a list registers one.
class UiOnboardingPopulator final : public UiPopulatorOf<UiDataStorageNodeOnboarding>,
                                    public Onboarding::IOnboardingObjectLocator {
public:
    static void Describe(TypeBuilder<UiOnboardingPopulator>& type);

    void Register(UiDataStorageNode* value) override;
    void Refresh() override;

    std::string Id() const override { return idValue ? idValue->Value() : id.value_or(""); }
    Component* GetLinkedComponent() const override { return selectedComponent.Get(); }
    /// The component that onboarding points at. Throws `InvalidCastError` when it is not a `T`.
    template <class T>
    T* GetLinkedComponent() const {
        Component* component = selectedComponent.Get();
        if (!component) return nullptr;
        auto* typed = dynamic_cast<T*>(component);
        if (!typed)
            throw InvalidCastError("The onboarding element '" + Id() + "' links a " + component->GetType().name);
        return typed;
    }
    /// Throws `NullReferenceError` without a selected component.
    SceneObject& GetLinkedSceneObject() const override { return Require(selectedComponent.Get()).GetObject(); }

    std::optional<std::string> id;
    Ref<Component> selectedComponent;

protected:
    bool Setup() override { return node.Get() && id.has_value(); }

private:
    std::optional<ElementValue<StringValue>> idValue;
};

void RegisterPropertyPopulators();

}  // namespace Kelvane::Ui
