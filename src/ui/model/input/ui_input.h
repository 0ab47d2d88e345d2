#pragma once

#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/core/event.h"
#include "engine/scene/scene_object.h"
#include "foundation/engine_names.h"

namespace Kelvane::Ui {

class UiPanel;

/// The input module of the UI manager's event system. Besides the usual pointer events it reports valid taps: a press
/// and release on the same UI object, or within the same button, which the canvas-group nodes use to tell taps inside
/// their area from taps outside.
class UiInputModuleExtended final : public InputModule {
public:
    static constexpr const char* InvisibleUiTag = "InvisibleUI";
    static constexpr int TotalMaxTouches = 5;

    /// What a pointer is over: the object hit, and the button on it or on its nearest ancestor.
    struct TouchedObjectInfo {
        Ref<SceneObject> touchedObject;
        Ref<SceneObject> relatedPressableObject;
        bool HasObject() const { return static_cast<bool>(touchedObject); }
        bool IsPressable() const { return static_cast<bool>(relatedPressableObject); }
    };

    static void Describe(TypeBuilder<UiInputModuleExtended>& type) { type.Base<InputModule>(); }

    /// Raised with what the release was over; never for an object tagged "InvisibleUI".
    Event<const TouchedObjectInfo&> validTapOnUiObjectEvent;

protected:
    void ProcessTouchPress(PointerEventData& data, bool pressed, bool released) override;

private:
    struct TouchUiInteractionInfo {
        TouchedObjectInfo onTouchDownUiObject;
        int touchId = 0;
    };

    static TouchedObjectInfo PointedObject(const PointerEventData& data);
    void PointerUp(const PointerEventData& data);

    std::vector<TouchUiInteractionInfo> uiInteractionTouches;
};

/// The graphic raycaster of a panel, which its `UiPanel` knows, so that the UI manager can switch the panel's input.
class UiRaycaster final : public GraphicRaycaster {
public:
    static void Describe(TypeBuilder<UiRaycaster>& type);

    /// Runs over the hits of every raycast; none is installed by default.
    static inline std::function<void(std::vector<RaycastResult>&)> filterRaycastArrayDelegate;

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    /// The hits at a screen point.
    void Raycast(Vector2 position, EventSystem* eventSystem, std::vector<RaycastResult>& results);

    void OnWake() override;
    void OnDestroyed() override;

    Ref<UiPanel> uiPanel;
};

}  // namespace Kelvane::Ui

namespace Engine {
class Image;
}

namespace Kelvane::Ui {

/// On an opaque image: the screen rectangle that the image hides, from which the UI manager tells whether the UI
/// covers the screen.
class Occluder final : public Component, public ICanvasGroupListener {
public:
    static void Describe(TypeBuilder<Occluder>& type);

    /// The product of the alphas of the groups above it, as last reported; 1 before any report.
    float Alpha() const;
    /// False, with an empty area, while the image is not wholly opaque or not shown.
    bool GetOccludedArea(Rect& area) const;
    void OnCanvasGroupChanged() override;

    Ref<Image> image;
    /// A material property that must read 1 for the image to count as opaque; empty for none.
    std::string imageAlphaShaderProperty;

private:
    std::vector<Ref<CanvasGroup>> canvasGroupList;
};

}  // namespace Kelvane::Ui
