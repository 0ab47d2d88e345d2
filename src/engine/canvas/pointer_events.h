#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace Engine {

class EventSystem;
class GraphicRaycaster;

/// What a ray from a pointer met: nearest first once sorted.
struct RaycastResult {
    Ref<SceneObject> object;
    GraphicRaycaster* module = nullptr;
    float distance = 0;
    int depth = 0;
    int sortingOrder = 0;
    int renderOrder = 0;  ///< Overlays, which are drawn last, come first.
    Vector2 screenPosition;

    bool IsValid() const { return object != nullptr; }
};

/// What every UI event carries.
struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    /// A handler sets it to stop others from acting on the same event.
    bool used = false;
};

/// One pointer, a finger or the mouse, as the event system follows it from press to release.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vector2 position, delta, pressPosition;
    Vector2 scrollDelta;
    /// The object under the pointer, the one that took the press (or would take the click), the one that was hit
    /// when pressed, and the one being dragged.
    Ref<SceneObject> pointerEnter, pointerPress, rawPointerPress, pointerClick, pointerDrag;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    std::vector<Ref<SceneObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    std::int64_t frame = 0;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

#define KELVANE_UI_HANDLER(Name, Method, Data)        \
    class Name : public virtual IEventSystemHandler { \
    public:                                           \
        virtual void Method(Data& data) = 0;          \
    };

KELVANE_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
KELVANE_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
KELVANE_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
KELVANE_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
KELVANE_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
KELVANE_UI_HANDLER(IInitialisePotentialDragHandler, OnInitialisePotentialDrag, PointerEventData)
KELVANE_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
KELVANE_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
KELVANE_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
KELVANE_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
KELVANE_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
KELVANE_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
KELVANE_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
KELVANE_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
KELVANE_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
KELVANE_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)

#undef KELVANE_UI_HANDLER

/// Delivers an event to components: every enabled handler of that kind on one object, in the order they sit there.
namespace ExecuteEvents {

template <class Handler>
bool HasHandler(const SceneObject& object) {
    for (Component* component : object.Components()) {
        if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component)) return true;
    }
    return false;
}

/// Says whether any handler took it. What a handler throws is logged, and the others still run.
template <class Handler, class Data>
bool Execute(SceneObject* object, Data& data, void (Handler::*method)(Data&)) {
    if (!object || !object->ActiveInHierarchy()) return false;
    const std::vector<Component*> components(object->Components().begin(), object->Components().end());
    bool any = false;
    for (Component* component : components) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component)) {
            any = true;
            Guarded(component, [&] { (handler->*method)(data); });
        }
    }
    return any;
}

/// The object itself or its nearest ancestor that has a handler of that kind, or null.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* step = object; step; step = step->Parent()) {
        if (step->ActiveInHierarchy() && HasHandler<Handler>(*step)) return step;
    }
    return nullptr;
}

/// Bubbles the event up to the nearest object that handles it, and says which that was.
template <class Handler, class Data>
SceneObject* ExecuteHierarchy(SceneObject* object, Data& data, void (Handler::*method)(Data&)) {
    SceneObject* target = GetEventHandler<Handler>(object);
    if (target) Execute<Handler>(target, data, method);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace Engine
