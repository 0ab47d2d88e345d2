#pragma once

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/curve.h"
#include "engine/render/camera.h"
#include "ui/model/nodes/transform_nodes.h"
#include "ui/widgets/base/populator.h"

namespace Kelvane::Ui {

/// Places an element from a transform node and reports back where it is. Each refresh moves the element from where
/// it was set up towards the node's screen position by the node's weight, turns it to the node's rotation likewise,
/// scales it by how large a world distance looks through the node's scale camera, and records its position,
/// rectangle and rotation in the node under `id` (an empty id records nothing). By default it refreshes again in the
/// late pass, after whatever moved things during the frame.
class UiBaseTransformPopulator : public UiPopulatorOf<UiDataStorageNodeTransform> {
public:
    static void Describe(TypeBuilder<UiBaseTransformPopulator>& type);

    void OnDisabled() override;
    UpdateState OnLateFrame() override;
    void Refresh() override { RefreshTransform(); }
    void OnAnimate() override;

    /// Screen pixels from the bottom left; z is depth, 0 for a canvas.
    virtual Vector3 DefaultScreenPosition() { return CurrentScreenPosition(); }
    virtual float DefaultRotation() { return CurrentRotation(); }
    virtual Vector3 CurrentScreenPosition() const { return GetObject().Position(); }
    virtual void SetCurrentScreenPosition(Vector3 value) { GetObject().SetPosition(value); }
    virtual Rect CurrentScreenRectangle() const = 0;
    virtual void SetCurrentScreenRectangle(const Rect& value) = 0;
    /// The z angle of its world rotation, in degrees.
    virtual float CurrentRotation() const;
    virtual void SetCurrentRotation(float degrees);
    virtual float Weight() const;
    virtual void RefreshTransform() = 0;
    /// Moves, turns and scales it when allowed, then reports it.
    void RefreshTransform(bool allowMovement);

    bool ignoreMovement = false;
    bool ignoreRotation = false;
    std::string id;
    Curve scaleCurve;
    bool lateRefresh = true;

protected:
    bool Setup() override;
    void Shutdown() override;
    void RegisterForUpdate() override;
    void UnregisterForUpdate() override;
    void Report(bool enabled);

    ElementValue<Vector3Value> screenPosition;
    ElementValue<FloatValue> rotation;
};

/// A UI rectangle placed from a transform node; with `moveRectangle` it is sized to the node's screen rectangle
/// instead, and then neither moved, turned nor scaled, only reported.
///
///     UiTransformPopulator: { transformData: panel/marker, canvas: Canvas, id: menu }
class UiTransformPopulator final : public UiBaseTransformPopulator {
public:
    static void Describe(TypeBuilder<UiTransformPopulator>& type);

    void OnAnimate() override;
    Vector3 DefaultScreenPosition() override;
    Vector3 CurrentScreenPosition() const override;
    void SetCurrentScreenPosition(Vector3 value) override;
    Rect CurrentScreenRectangle() const override;
    void SetCurrentScreenRectangle(const Rect& value) override;
    void RefreshTransform() override;
    virtual Rect DefaultScreenRectangle() const;

    bool moveRectangle = false;
    Ref<Canvas> canvas;

protected:
    bool Setup() override;

private:
    ElementValue<RectangleValue> screenRectangle;
};

/// An object of the world placed from a transform node as a UI camera sees it; it reports no rectangle.
class Ui3dTransformPopulator final : public UiBaseTransformPopulator {
public:
    static void Describe(TypeBuilder<Ui3dTransformPopulator>& type);

    Vector3 CurrentScreenPosition() const override;
    void SetCurrentScreenPosition(Vector3 value) override;
    Rect CurrentScreenRectangle() const override { return {}; }
    void SetCurrentScreenRectangle(const Rect&) override {}
    void RefreshTransform() override { UiBaseTransformPopulator::RefreshTransform(true); }

    Ref<Camera> ui3dCamera;

protected:
    bool Setup() override { return ui3dCamera && UiBaseTransformPopulator::Setup(); }
};

void RegisterTransformPopulators();

}  // namespace Kelvane::Ui
