#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// An element's world position (on a screen-space canvas, its screen position) both ways: the node's position moves
/// it, and a layout that moves it writes its new position into the node. The node is seeded at set-up with its own
/// value, or else the element's, so that it always has one.
///
///     UiScreenPositionPopulator: { screenPositionData: panel/marker }
class UiScreenPositionPopulator final : public UiPopulatorOf<UiDataStorageNodeScreenPosition>, public IRectListener {
public:
    static void Describe(TypeBuilder<UiScreenPositionPopulator>& type);

    bool UseObservers() const override { return true; }
    void Refresh() override;
    void OnRectChanged(bool resized) override;

protected:
    bool Setup() override;
    void RegisterObservers() override { RegisterForObservation(screenPosition); }
    void UnregisterObservers() override { UnregisterForObservation(&screenPosition); }

private:
    ElementValue<Vector3Value> screenPosition;
};

/// The same with a rotation about z, in degrees; the element's x and y rotation are replaced by 0.
class UiScreenPositionAndRotationPopulator final : public UiPopulatorOf<UiDataStorageNodeScreenPositionAndRotation>,
                                                   public IRectListener {
public:
    static void Describe(TypeBuilder<UiScreenPositionAndRotationPopulator>& type);

    bool UseObservers() const override { return true; }
    void Refresh() override;
    void OnRectChanged(bool resized) override;

protected:
    bool Setup() override;
    void RegisterObservers() override;
    void UnregisterObservers() override;

private:
    ElementValue<Vector3Value> screenPosition;
    ElementValue<FloatValue> rotation;
};

/// Reports the element's screen rectangle to its node when it starts and whenever it is enabled again.
class UiScreenRectanglePopulator final : public UiPopulatorOf<UiDataStorageNodeScreenRectangle> {
public:
    static void Describe(TypeBuilder<UiScreenRectanglePopulator>& type);

    bool UseObservers() const override { return true; }
    void Refresh() override;

    Ref<Canvas> canvas;

protected:
    bool Setup() override;
};

void RegisterPositionPopulators();

}  // namespace Kelvane::Ui
