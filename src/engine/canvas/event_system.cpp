/*
 * Finds which UI object lies under each touch and sends it press, click, drag, drop, hover, scroll
 * and selection events. EventSystems is the shared registry: raycasters and event systems add
 * themselves while enabled, and in the UiEvents phase it runs the input module of the first event
 * system. That module keeps one PointerEventData per finger, refreshes its raycast, then handles
 * press and release, hover and drag in that order, so later steps rely on what the press stored.
 * EventSystem merges the hits of the raycasters front to back and holds the selected object.
 */
#include "engine/canvas/event_system.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/rect_transform.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"

namespace Engine {

EventSystems::EventSystems() {
    // Current and its module are looked up on each run, so either may change or be missing between
    // frames.
    phase = App().During(Phase::UiEvents, [] {
        if (EventSystem* current = EventSystem::Current()) {
            if (InputModule* module = current->CurrentInputModule()) module->Process();
        }
    });
}

void GraphicRaycaster::Describe(TypeBuilder<GraphicRaycaster>& type) {
    type.Base<Component>();
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetComponent<Canvas>();
}

void GraphicRaycaster::OnEnabled() {
    auto& list = App().Service<EventSystems>().raycasters;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void GraphicRaycaster::OnDisabled() {
    // FindService may give null here, in which case there is no list left to leave.
    if (auto* registry = App().FindService<EventSystems>()) std::erase(registry->raycasters, this);
}

namespace {

/// Whether every mask above the graphic, up to its canvas, contains the point.
bool InsideMasks(const SceneObject& object, Vector2 point) {
    // Starts at the parent, so a mask does not clip a graphic on its own object.
    for (const SceneObject* step = object.Parent(); step; step = step->Parent()) {
        for (Component* component : step->Components()) {
            if (!component->IsActiveAndEnabled() || !dynamic_cast<RectMask*>(component)) continue;
            if (!step->GetComponent<RectTransform>()->ContainsScreenPoint(point)) return false;
        }
    }
    return true;
}

/// Filters on the object and above, until a canvas group that ignores its parents.
bool PassesFilters(const SceneObject& object, Vector2 point) {
    for (const SceneObject* step = &object; step; step = step->Parent()) {
        // Set while the components are visited but acted on after them, so other filters on the
        // same object as the group are still asked whatever their order.
        bool stop = false;
        for (Component* component : step->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(component)) {
                if (!filter->IsRaycastLocationValid(point)) return false;
            }
            if (auto* group = dynamic_cast<CanvasGroup*>(component)) stop = stop || group->IgnoreParentGroups();
        }
        if (stop) break;
    }
    return true;
}

}  // namespace

// Appends a hit for each graphic under the point that accepts it, deepest drawn last and listed
// first. Hits already in the list stay untouched, so several raycasters can share it.
void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas) return;
    const Vector2 point = data.position;
    const Camera* camera = canvas->EventCamera();
    // What is drawn into a texture is not on the screen to be touched.
    if (camera && camera->targetTexture) return;
    const std::size_t first = results.size();
    GetObject().SearchChildren(false, [&](Component& component) {
        auto* graphic = dynamic_cast<Graphic*>(&component);
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget() || graphic->Depth() < 0)
            return false;
        // A nested canvas with a raycaster of its own answers for its graphics.
        if (auto* nearest = graphic->GetCanvas(); nearest != canvas && nearest->GetComponent<GraphicRaycaster>()) {
            return false;
        }
        const SceneObject& object = graphic->GetObject();
        // The rectangle test comes first, so the walks up through masks and filters are made only
        // for graphics under the point.
        if (!graphic->GetRectTransform().ContainsScreenPoint(point)) return false;
        if (!InsideMasks(object, point) || !graphic->RaycastFilter(point) || !PassesFilters(object, point))
            return false;
        RaycastResult hit;
        hit.object = &graphic->GetObject();
        hit.module = this;
        hit.depth = graphic->Depth();
        hit.sortingOrder = graphic->DrawnSortingOrder();
        // RaycastAll sorts by this first, which puts overlay canvases in front of those drawn by a
        // camera.
        hit.renderOrder = canvas->RootCanvas().GetRenderMode() == Canvas::RenderMode::Overlay ? 1 : 0;
        hit.screenPosition = point;
        if (camera) hit.distance = glm::length(object.Position() - camera->GetObject().Position());
        results.push_back(hit);
        return false;
    });
    // Sorts only the hits added here. Being stable, it keeps graphics of equal depth in the order
    // they were found.
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

void InputModule::Describe(TypeBuilder<InputModule>& type) {
    type.Base<Component>();
}

PointerEventData* InputModule::FindPointerData(int pointerId) {
    auto found = pointers.find(pointerId);
    return found == pointers.end() ? nullptr : &found->second;
}

void InputModule::Raycast(PointerEventData& data) {
    // Kept between calls so that its memory is reused; it must be emptied first because raycasters
    // append.
    static thread_local std::vector<RaycastResult> results;
    results.clear();
    if (EventSystem* system = EventSystem::Current()) system->RaycastAll(data, results);
    // RaycastAll leaves the frontmost hit first. A miss stores an empty result, which clears the
    // previous frame's object.
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    // IsPointerOverUi compares this stamp with the current frame to tell whether the stored hit
    // can be reused.
    data.frame = Time().FrameCount();
}

// Finds or creates the finger's record and brings it up to date. A finger without a record counts
// as pressed even if its Began phase was not seen, so the later steps have press data to work
// with.
PointerEventData& InputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
    auto [found, created] = pointers.try_emplace(touch.fingerId);
    PointerEventData& data = found->second;
    data.pointerId = touch.fingerId;
    data.eventSystem = EventSystem::Current();
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
    // Must come before position is overwritten, as it needs the old one: from (100, 200) to (110,
    // 195) gives (10, -5). A new press has no earlier position to compare with.
    data.delta = pressed ? Vector2(0) : touch.position - data.position;
    data.position = touch.position;
    data.used = false;
    Raycast(data);
    return data;
}

// Handles one frame of input: each touch, then the two-finger pinch, then the wheel, then the
// selected object.
void InputModule::Process() {
    const Input& input = App().Service<Input>();
    // The wheel's fingers stand for a zoom about the pointer, not for touches where they are.
    std::vector<Touch> touches;
    std::copy_if(input.Touches().begin(), input.Touches().end(), std::back_inserter(touches),
                 [](const Touch& touch) { return !touch.fromWheel; });
    for (const Touch& touch : touches) {
        bool pressed = false, released = false;
        PointerEventData& data = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(data, pressed, released);
        if (released) {
            // The record goes with the finger, so a later touch that reuses the id starts with no
            // old press or hover. The release has already ended both, and data is not used after
            // this.
            pointers.erase(touch.fingerId);
            continue;
        }
        ProcessMove(data);
        // pinchTarget is what the last frame left, since ProcessPinchScroll runs after this loop.
        // During a pinch the fingers still hover but do not drag.
        if (!pinchTarget) ProcessDrag(data);
    }
    ProcessPinchScroll(touches);
    EventSystem* system = EventSystem::Current();
    if (input.ScrollDelta() != Vector2()) ProcessScroll(input.ScrollPosition(), input.ScrollDelta());
    // Read after the touches are handled, because a press may have changed the selection.
    SceneObject* selected = system ? system->Selected() : nullptr;
    if (!selected) return;
    BaseEventData data{system};
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    if (input.KeyPressed(Key::Enter)) {
        BaseEventData submit{system};
        ExecuteEvents::Execute<ISubmitHandler>(selected, submit, &ISubmitHandler::OnSubmit);
    }
}

// Uses a temporary record that is not stored in pointers, so a wheel turn leaves presses and hover
// alone. The event is offered from the object hit upwards through its parents.
void InputModule::ProcessScroll(Vector2 position, Vector2 delta) {
    PointerEventData data;
    data.eventSystem = EventSystem::Current();
    data.pointerId = scrollPointer;
    data.position = position;
    Raycast(data);
    data.scrollDelta = delta;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.object.Get(), data,
                                                    &IScrollHandler::OnScroll);
}

bool InputModule::ScrollsAt(Vector2 screenPoint) {
    EventSystem* system = EventSystem::Current();
    if (!system) return false;
    PointerEventData data;
    data.eventSystem = system;
    data.position = screenPoint;
    std::vector<RaycastResult> hits;
    system->RaycastAll(data, hits);
    // Over a card or a backdrop that scrolls nothing the wheel still does nothing to the world hidden behind it.
    return !hits.empty();
}

// A negative id asks about any pointer. Touches are judged by this frame's raycast; after them,
// the stored records are checked for a hovered object.
bool InputModule::IsPointerOverUi(int pointerId) {
    const std::int64_t frame = Time().FrameCount();
    const Input& input = App().Service<Input>();
    for (const Touch& touch : input.Touches()) {
        if (touch.fromWheel || (pointerId >= 0 && touch.fingerId != pointerId)) continue;
        PointerEventData* known = FindPointerData(touch.fingerId);
        if (known && known->frame == frame) {
            if (known->pointerCurrentRaycast.IsValid()) return true;
            continue;
        }
        // Not processed yet this frame: look now, without sending anything.
        PointerEventData probe;
        probe.pointerId = touch.fingerId;
        probe.position = touch.position;
        Raycast(probe);
        if (probe.pointerCurrentRaycast.IsValid()) return true;
    }
    // Also covers pointers that Input does not list, such as one held down by SimulatePointerDown.
    for (auto& [id, data] : pointers) {
        if ((pointerId < 0 || id == pointerId) && data.pointerEnter) return true;
    }
    return false;
}

// Takes the same path as a real press. The record stays in pointers until SimulatePointerUp is
// called with the same id.
void InputModule::SimulatePointerDown(Vector2 position, int pointerId) {
    PointerEventData& data = pointers[pointerId];
    data.pointerId = pointerId;
    data.eventSystem = EventSystem::Current();
    data.position = position;
    data.delta = Vector2(0);
    Raycast(data);
    ProcessTouchPress(data, true, false);
}

void InputModule::SimulatePointerUp(Vector2 position, int pointerId) {
    PointerEventData* data = FindPointerData(pointerId);
    // A release without a matching press does nothing.
    if (!data) return;
    data->delta = position - data->position;
    data->position = position;
    Raycast(*data);
    ProcessTouchPress(*data, false, true);
    pointers.erase(pointerId);
}

// Ends a press and drag without a click or a drop, telling the handlers so that a button does not
// stay down. Hover is left as it is. With pointerDrag cleared, the finger cannot drag again until
// a new press sets it.
void InputModule::GiveUp(PointerEventData& data) {
    if (data.pointerPress) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    }
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

// Turns two fingers into scrolling for the object between them. The first frame picks the target
// and notes the distance; later frames send the change in distance.
void InputModule::ProcessPinchScroll(std::span<const Touch> touches) {
    const bool lifted = touches.size() == 2 && std::any_of(touches.begin(), touches.end(), [](const Touch& touch) {
                            return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
                        });
    // A finger in its last frame is still listed although Process has already erased its record,
    // so the gesture ends here before the records are looked up.
    if (touches.size() != 2 || lifted) {
        pinchTarget = nullptr;
        pinchDistance = -1;
        return;
    }
    const Vector2 centre = (touches[0].position + touches[1].position) / 2.f;
    const float distance = glm::length(touches[0].position - touches[1].position);
    PointerEventData* first = FindPointerData(touches[0].fingerId);
    PointerEventData* second = FindPointerData(touches[1].fingerId);
    if (!first || !second) return;
    if (!pinchTarget) {
        PointerEventData probe;
        probe.position = centre;
        Raycast(probe);
        SceneObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(probe.pointerCurrentRaycast.object.Get());
        // With nothing to scroll under the centre, both fingers keep their own presses and drags,
        // and the next frame tries again.
        if (!target) return;
        pinchTarget = target;
        // Only a starting distance: returning without a scroll keeps the first frame from jumping
        // by the whole gap between the fingers.
        pinchDistance = distance;
        GiveUp(*first);
        GiveUp(*second);
        return;
    }
    // Closing the fingers, as a wheel turned towards the user does, moves on down the list.
    PointerEventData data = *first;
    // Changes a copy, so the first finger's own position and delta stay true for its next frame.
    data.position = centre;
    // The distance noted is renewed each frame, so each scroll carries one frame's change: closing
    // from 300 to 280 sends 20, opening from 280 to 290 sends -10.
    data.scrollDelta = Vector2(0, pinchDistance - distance);
    pinchDistance = distance;
    if (data.scrollDelta.y != 0) {
        ExecuteEvents::Execute<IScrollHandler>(pinchTarget.Get(), data, &IScrollHandler::OnScroll);
    }
}

// Clears the selection unless the press falls on the selected object or on something whose nearest
// select handler it is. It selects nothing new itself.
void InputModule::DeselectIfSelectionChanged(SceneObject* pressed, BaseEventData& data) {
    EventSystem* system = EventSystem::Current();
    if (!system) return;
    SceneObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
    if (selectable != system->Selected()) system->SetSelected(nullptr, &data);
}

// Runs the press, the release or both: a touch first seen in its Ended phase goes through the two
// halves in one call.
void InputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
    SceneObject* current = data.pointerCurrentRaycast.object.Get();
    const double now = Time().UnscaledTime();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2(0);
        data.dragging = false;
        // Has to be set before OnInitialisePotentialDrag is sent below, where a handler may turn
        // it off, as Slider does.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Comes before the pointer-down event, so that an object selected by a down handler is not
        // deselected again by the same press.
        DeselectIfSelectionChanged(current, data);
        if (data.pointerEnter != current) HandlePointerExitAndEnter(data, current);

        SceneObject* press =
            ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, data, &IPointerDownHandler::OnPointerDown);
        SceneObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        // An object that handles clicks but not pointer-down still becomes the pressed one, and so
        // can receive the pointer-up.
        if (!press) press = click;
        if (press && press == data.pointerPress.Get() && now - data.clickTime < 0.3) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = press;
        data.rawPointerPress = current;
        data.pointerClick = click;
        // May be a parent of the pressed object, such as a list holding a button; ProcessDrag
        // compares the two.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        if (data.pointerDrag) {
            ExecuteEvents::Execute<IInitialisePotentialDragHandler>(
                data.pointerDrag.Get(), data, &IInitialisePotentialDragHandler::OnInitialisePotentialDrag);
        }
    }
    if (!released) return;

    // Handlers see a release in this order: up, click, drop, end of drag, then exit from what was
    // hovered.
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    SceneObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // The press and the release must lead to the same click handler, not the same graphic.
    // Pressing a button's label and lifting over its icon clicks; lifting outside the button does
    // not.
    if (data.pointerClick && data.pointerClick.Get() == click && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(click, data, &IPointerClickHandler::OnPointerClick);
    }
    if (data.pointerDrag && data.dragging) {
        // Sent while pointerDrag is still set, so the object receiving the drop can read what was
        // dragged.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, data, &IDropHandler::OnDrop);
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A lifted finger hovers over nothing.
    HandlePointerExitAndEnter(data, nullptr);
}

void InputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.object.Get());
}

// Compares squared lengths, which spares a square root. With a threshold of 10, a move of (6, 8)
// gives 100 and starts the drag, while (6, 7) gives 85 and does not.
bool InputModule::ShouldStartDrag(const PointerEventData& data) const {
    if (!data.useDragThreshold) return true;
    const EventSystem* system = EventSystem::Current();
    const float threshold = system ? static_cast<float>(system->dragThreshold) : 10.f;
    const Vector2 moved = data.position - data.pressPosition;
    return glm::dot(moved, moved) >= threshold * threshold;
}

void InputModule::ProcessDrag(PointerEventData& data) {
    // A finger that rests sends no drag events, even in the middle of a drag.
    if (!data.pointerDrag || !data.IsPointerMoving()) return;
    // The frame that crosses the threshold sends both OnBeginDrag and, below, the first OnDrag.
    if (!data.dragging && ShouldStartDrag(data)) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Dragging something else than what was pressed, a list under a button, cancels the press.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        // pointerClick is still set, so this flag is what stops the release from clicking.
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

// Moves the hover from the old object to the new one, with events for the parents too. Going from
// Label in Row1 to Row2, both rows in one Panel, exits Label and Row1, enters Row2 and leaves
// Panel hovered. A null newEnter exits everything.
void InputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
    SceneObject* old = data.pointerEnter.Get();
    if (old == newEnter && newEnter) return;
    if (!newEnter) {
        // Loops over a copy, so a handler that alters the record's hovered list does not disturb
        // the iteration.
        for (auto& hovered : std::vector<Ref<SceneObject>>(data.hovered)) {
            ExecuteEvents::Execute<IPointerExitHandler>(hovered.Get(), data, &IPointerExitHandler::OnPointerExit);
        }
        data.hovered.clear();
        data.pointerEnter = nullptr;
        return;
    }
    // The nearest object above both stays hovered; below it, the old branch is left and the new one entered.
    SceneObject* common = nullptr;
    for (SceneObject* step = old; step && !common; step = step->Parent()) {
        if (newEnter->IsChildOf(*step)) common = step;
    }
    for (SceneObject* step = old; step && step != common; step = step->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(step, data, &IPointerExitHandler::OnPointerExit);
        std::erase(data.hovered, Ref<SceneObject>(step));
    }
    // Set between the two loops: exit handlers still find the old object in pointerEnter, enter
    // handlers the new one.
    data.pointerEnter = newEnter;
    for (SceneObject* step = newEnter; step && step != common; step = step->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(step, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(step);
    }
}

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Base<Component>()
        .Field("dragThreshold", &EventSystem::dragThreshold)
        .Field("firstSelected", &EventSystem::firstSelected);
}

// The system enabled earliest among those still enabled is current; when it is disabled, the next
// takes over. Null without an application, a registry or an enabled system.
EventSystem* EventSystem::Current() {
    auto* application = Application::Current();
    auto* registry = application ? application->FindService<EventSystems>() : nullptr;
    return registry && !registry->systems.empty() ? registry->systems.front() : nullptr;
}

void EventSystem::OnEnabled() {
    auto& list = App().Service<EventSystems>().systems;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    // A selection kept from before the system was disabled wins over firstSelected, since
    // OnDisabled does not clear it.
    if (firstSelected && !selected) SetSelected(firstSelected.Get());
}

void EventSystem::OnDisabled() {
    if (auto* registry = App().FindService<EventSystems>()) std::erase(registry->systems, this);
}

InputModule* EventSystem::CurrentInputModule() const {
    for (Component* component : GetObject().Components()) {
        auto* module = dynamic_cast<InputModule*>(component);
        if (module && module->IsActiveAndEnabled()) return module;
    }
    return nullptr;
}

// Sends the deselect to the old object, switches, then sends the select to the new one. A null
// object just clears the selection. Handlers receive the caller's event data if there is any.
void EventSystem::SetSelected(SceneObject* object, BaseEventData* data) {
    // The flag makes calls from inside OnDeselect or OnSelect do nothing, which prevents endless
    // recursion between handlers.
    if (selecting || selected == object) return;
    selecting = true;
    BaseEventData own{this};
    BaseEventData& sent = data ? *data : own;
    if (SceneObject* old = selected.Get())
        ExecuteEvents::Execute<IDeselectHandler>(old, sent, &IDeselectHandler::OnDeselect);
    selected = object;
    if (object) ExecuteEvents::Execute<ISelectHandler>(object, sent, &ISelectHandler::OnSelect);
    selecting = false;
}

// Collects the hits of the enabled raycasters and orders them front to back across canvases.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    // By index: a raycaster may enable or disable others, and copying the list would allocate on every touch.
    const auto& raycasters = App().Service<EventSystems>().raycasters;
    for (std::size_t i = 0; i < raycasters.size(); ++i) {
        if (raycasters[i]->IsActiveAndEnabled()) raycasters[i]->Raycast(data, results);
    }
    // Each key counts only when those before it tie: an overlay hit at depth 2 precedes a camera
    // hit at depth 9, and distance, nearer first, decides last. Full ties keep the raycasters'
    // order.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
}

bool EventSystem::IsPointerOverUi(int pointerId) {
    InputModule* module = CurrentInputModule();
    return module && module->IsPointerOverUi(pointerId);
}

}  // namespace Engine
