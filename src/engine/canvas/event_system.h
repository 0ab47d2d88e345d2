#pragma once

#include <map>
#include <vector>

#include "engine/canvas/pointer_events.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Engine {

class Canvas;
class InputModule;
struct Touch;

/// Finds what a pointer hits on one canvas: the graphics that are drawn, want rays, contain the point inside every
/// mask above them, and that no canvas group or filter above them refuses. Override `Raycast` to hit otherwise.
class GraphicRaycaster : public Component {
public:
    static void Describe(TypeBuilder<GraphicRaycaster>& type);

    /// Appends the hits, front first.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results);
    Canvas* GetCanvas() const;

    void OnEnabled() override;
    void OnDisabled() override;
};

/// Turns touches into pointer events, once a frame in `Phase::UiEvents`, for the current event system: down, up and
/// click, enter and exit, and drags that begin once a finger has moved `dragThreshold` pixels. The fingers that play
/// the wheel's zoom (`Touch::fromWheel`) are not felt, nor counted as over the interface. Every step is virtual.
class InputModule : public Component {
public:
    static void Describe(TypeBuilder<InputModule>& type);

    virtual void Process();
    /// Whether the pointer (any, for -1) is over a UI object; right from a touch's first frame, even before this
    /// frame's events were processed.
    virtual bool IsPointerOverUi(int pointerId = -1);
    /// Presses and releases at a screen point as a finger would, for code and scripted tests.
    void SimulatePointerDown(Vector2 position, int pointerId = 100);
    void SimulatePointerUp(Vector2 position, int pointerId = 100);

    /// The data of a pointer, or null.
    PointerEventData* FindPointerData(int pointerId);

    /// Whether the wheel at that screen point is the interface's, through the current event system: over anything that
    /// takes rays it scrolls the nearest list under it, or nothing; only where no interface is does the wheel pinch.
    static bool ScrollsAt(Vector2 screenPoint);
    /// The pointer id of the wheel's scroll events.
    static constexpr int scrollPointer = -2;

protected:
    virtual PointerEventData& GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    virtual void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    virtual void ProcessMove(PointerEventData& data);
    virtual void ProcessDrag(PointerEventData& data);
    /// Sends the wheel's scroll to what is under it, or to the nearest above it that scrolls.
    virtual void ProcessScroll(Vector2 position, Vector2 delta);
    virtual bool ShouldStartDrag(const PointerEventData& data) const;
    void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
    void DeselectIfSelectionChanged(SceneObject* pressed, BaseEventData& data);
    void Raycast(PointerEventData& data);
    /// Two fingers over something that scrolls, a list, scroll it by how far they spread or close, as the mouse wheel
    /// does; their presses and drags are given up.
    virtual void ProcessPinchScroll(std::span<const Touch> touches);
    /// Sends the press and the drag of a pointer their end, so that it clicks and drags nothing.
    void GiveUp(PointerEventData& data);

    std::map<int, PointerEventData> pointers;
    Ref<SceneObject> pinchTarget;
    float pinchDistance = -1;
};

/// The centre of UI input: one is current, the first enabled; the rest wait, so two can exist while a scene with its
/// own is loading. It owns the selection and raycasts through every enabled raycaster.
class EventSystem final : public Component {
public:
    static void Describe(TypeBuilder<EventSystem>& type);

    /// The current one, or null.
    static EventSystem* Current();

    SceneObject* Selected() const { return selected.Get(); }
    /// Tells the old selection it lost it and the new one it got it; ignored while a selection is under way.
    void SetSelected(SceneObject* object, BaseEventData* data = nullptr);

    /// Every hit at the pointer through every enabled raycaster, nearest first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    bool IsPointerOverUi(int pointerId = -1);
    InputModule* CurrentInputModule() const;

    /// Pixels a finger must move before a press becomes a drag.
    int dragThreshold = 10;
    Ref<SceneObject> firstSelected;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<SceneObject> selected;
    bool selecting = false;
};

/// The event systems and raycasters that exist, for the one current system to use. `App().Service<EventSystems>()`.
class EventSystems {
public:
    EventSystems();

    std::vector<EventSystem*> systems;
    std::vector<GraphicRaycaster*> raycasters;

private:
    Connection phase;
};

}  // namespace Engine
