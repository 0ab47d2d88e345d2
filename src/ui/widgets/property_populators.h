#pragma once

#include "engine/canvas/canvas.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/populator.h"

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

void RegisterPropertyPopulators();

}  // namespace Kelvane::Ui
