/*
 * Flies a reward bubble around its parent rectangle and lets a selector show or hide it. Trigger
 * places the bubble by a corner and draws random points; Refresh then steers it from point to
 * point with a pause at each, and Hide sends it to a corner before it is switched off. Positions
 * are in screen units, while speeds and the inset are fractions of scale, the rectangle's shorter
 * side, so Trigger must set scale before anything moves.
 */
#include "idle/main_menu/random_reward_bubble.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/canvas/rect_transform.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"
#include "ui/model/input/rect_transform_extensions.h"
#include "ui/model/ui_manager.h"

namespace Template {

using Kelvane::Ui::RectTransformExtensions;

namespace {

Vector2 Normalised(Vector2 value) {
    // A zero vector comes back as zero; dividing by its length would give NaN and spoil the
    // heading and every later position.
    const float length = glm::length(value);
    return length > 0 ? value / length : Vector2(0);
}

}  // namespace

void UiIdleRandomRewardAdvertPopulator::Describe(TypeBuilder<UiIdleRandomRewardAdvertPopulator>& type) {
    using P = UiIdleRandomRewardAdvertPopulator;
    type.Base<Kelvane::Ui::UiPopulator>()
        .Field("randomRewardAdvertData", &P::randomRewardAdvertData)
        .Field("waitTimeMinimum", &P::waitTimeMinimum)
        .Field("waitTimeMaximum", &P::waitTimeMaximum)
        .Field("minimumSpeed", &P::minimumSpeed)
        .Field("maximumSpeed", &P::maximumSpeed)
        .Field("acceleration", &P::acceleration)
        .Field("deceleration", &P::deceleration)
        .Field("inset", &P::inset)
        .Field("headingSmoothing", &P::headingSmoothing);
}

void UiIdleRandomRewardAdvertPopulator::OnWake() {
    UiPopulator::OnWake();
    canvas = GetObject().GetComponentInParent<Canvas>(true);
}

void UiIdleRandomRewardAdvertPopulator::OnEnabled() {
    UiPopulator::OnEnabled();
    // Each enabling starts a new flight. Show relies on this when it only activates the object.
    Trigger();
}

void UiIdleRandomRewardAdvertPopulator::Register(Kelvane::Ui::UiDataStorageNode* node) {
    if (!node) {
        // A null node clears the reference, and a node of another type throws.
        randomRewardAdvertData = nullptr;
        return;
    }
    auto* typed = dynamic_cast<UiDataStorageNodeIdleRandomRewardAdvert*>(node);
    if (!typed) Kelvane::Ui::Detail::ThrowWrongPopulatorNode(*this, *node);
    randomRewardAdvertData = typed;
}

Rect UiIdleRandomRewardAdvertPopulator::ParentRectangle() const {
    auto* rect = GetObject().GetComponent<RectTransform>();
    RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return {0, 0, App().Service<Input>().ScreenSize().x, App().Service<Input>().ScreenSize().y};
    return RectTransformExtensions::GetScreenRectangle(*parent, canvas.Get());
}

Vector2 UiIdleRandomRewardAdvertPopulator::Position() const {
    auto* rect = GetObject().GetComponent<RectTransform>();
    // The pivot of 0.5 reads the centre, the same point that Place sets. If the two differed, the
    // bubble would drift a little each frame.
    return rect ? RectTransformExtensions::GetScreenPosition(*rect, canvas.Get(), Vector2(0.5f)) : Vector2(0);
}

void UiIdleRandomRewardAdvertPopulator::Place(Vector2 position) {
    if (auto* rect = GetObject().GetComponent<RectTransform>()) {
        RectTransformExtensions::SetScreenPosition(*rect, canvas.Get(), position,
                                                   RectTransformExtensions::Alignment::Centre);
    }
}

float UiIdleRandomRewardAdvertPopulator::DeltaTime() const {
    auto* ui = randomRewardAdvertData ? randomRewardAdvertData->Manager() : nullptr;
    // Without a manager the unscaled time is used, capped so that a long stall does not throw the
    // bubble across the screen.
    return ui ? ui->DeltaTime() : std::min(Time().UnscaledDeltaTime(), Kelvane::Ui::UiManager::maximumDeltaTime);
}

Vector2 UiIdleRandomRewardAdvertPopulator::StartCorner() const {
    const Rect r = ParentRectangle();
    const Vector2 corners[] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
    const Vector2 centre = r.Centre();
    // The last touch anywhere, also one made while the bubble slept.
    const Vector2 lastPointer = App().Service<Input>().LastPointerPosition();
    Vector2 farthest = corners[0];
    // Starting at -1 lets the first corner win even at distance 0, and the strict comparison keeps
    // the earlier corner on a tie. Squared lengths are enough for ranking.
    float distance = -1;
    for (Vector2 corner : corners) {
        const Vector2 away = corner - lastPointer;
        const float squared = glm::dot(away, away);
        if (squared > distance) {
            distance = squared;
            farthest = corner;
        }
    }
    // Moves the corner outwards, away from the centre. In a 600 by 800 rectangle at the origin
    // with an inset of 0.1, the offset is 60 long, so corner (600, 800) becomes (636, 848).
    return farthest + Normalised(farthest - centre) * scale * inset;
}

void UiIdleRandomRewardAdvertPopulator::Trigger() {
    const Rect r = ParentRectangle();
    // Must come before StartCorner and GenerateRandomPoints, which both multiply by scale.
    scale = std::min(r.width, r.height);
    const Vector2 start = StartCorner();
    Place(start);
    GenerateRandomPoints(r, 5, start);
    targetPoint = 0;
    heading = Normalised(r.Centre() - start);
    waitTimer = 0;
}

void UiIdleRandomRewardAdvertPopulator::GenerateRandomPoints(Rect r, int count, Vector2 previous) {
    pointList.assign(static_cast<std::size_t>(std::max(count, 0)), Vector2(0));
    Random& random = App().GetRandom();
    const float margin = inset * scale;
    int draws = 0;
    for (Vector2& point : pointList) {
        // Draws again until the point is more than half of scale from the one before, which avoids
        // very short legs. The limit of 100 draws is shared by the whole list; once it is used up,
        // each remaining point takes its first draw, so the loop always ends.
        do {
            point = {random.Range(r.x + margin, r.x + r.width - margin),
                     random.Range(r.y + margin, r.y + r.height - margin)};
            ++draws;
        } while (glm::length(point - previous) <= 0.5f * scale && draws < 100);
        previous = point;
    }
}

void UiIdleRandomRewardAdvertPopulator::Refresh() {
    // Nothing flies before the first Trigger, and the scale test also protects the divisions
    // below.
    if (pointList.empty() || scale <= 0) return;
    const float delta = DeltaTime();
    const Vector2 position = Position();
    const Vector2 target = pointList[static_cast<std::size_t>(targetPoint)];
    const float distance = glm::length(target - position);
    // Arrival means within a hundredth of scale, 6 units at a scale of 600. The pause drawn here
    // is also the signal WaitToHide waits for.
    if (distance / scale < 0.01f) {
        waitTimer = App().GetRandom().Range(waitTimeMinimum, waitTimeMaximum);
        targetPoint = (targetPoint + 1) % static_cast<int>(pointList.size());
    }
    if (waitTimer > 0) {
        waitTimer -= delta;
        return;
    }
    // Slow down when stopping would take longer than arriving.
    if (speed > 0 && speed / deceleration > (distance / scale) / speed) {
        // At speed 0.5 and deceleration 1, stopping takes 0.5 seconds. With 0.2 of scale left,
        // arrival takes 0.4, so the bubble brakes; with 0.3 left it takes 0.6, so it still speeds
        // up.
        speed -= deceleration * delta;
    } else {
        speed += acceleration * delta;
    }
    speed = std::clamp(speed, minimumSpeed, maximumSpeed);
    const Vector2 moved = position + heading * scale * speed * delta;
    // The share of the old heading that is kept depends on time, not on frames: with a smoothing
    // of 0.25, one second keeps 0.25, and two half seconds keep 0.5 each, again 0.25. Smaller
    // values turn faster.
    const float keep = std::pow(headingSmoothing, delta);
    heading = Normalised(glm::mix(heading, Normalised(target - position), 1 - keep));
    Place(moved);
}

void UiIdleRandomRewardAdvertPopulator::Show() {
    // A running routine means the bubble is still active on its way out. Activating it again would
    // not enable it anew, so the routine is stopped and the flight restarted by hand.
    if (waitCoroutine.IsRunning()) {
        waitCoroutine.Stop();
        waitCoroutine = {};
        Trigger();
        return;
    }
    GetObject().SetActive(true);
}

void UiIdleRandomRewardAdvertPopulator::Hide() {
    // A bubble that never woke has no canvas to find its corner by; an inactive one has nothing to fly anyway.
    if (!GetObject().ActiveInHierarchy()) return;
    // The corner becomes the only target, so the next arrival is the exit.
    pointList.assign(1, StartCorner());
    targetPoint = 0;
    waitCoroutine = StartRoutine(WaitToHide(this));
}

Routine UiIdleRandomRewardAdvertPopulator::WaitToHide(Ref<UiIdleRandomRewardAdvertPopulator> bubble) {
    // Clears a pause in progress, which would otherwise pass for the arrival and hide the bubble
    // on the spot.
    bubble->waitTimer = 0;
    while (bubble && bubble->waitTimer <= std::numeric_limits<float>::min()) co_await NextFrame();
    if (!bubble) co_return;
    // Cleared before the object is switched off, so the next Show finds no running routine and
    // activates the bubble.
    bubble->waitCoroutine = {};
    bubble->GetObject().SetActive(false);
}

void UiSelectorPopulatorRandomAdvert::Describe(TypeBuilder<UiSelectorPopulatorRandomAdvert>& type) {
    type.Base<Kelvane::Ui::UiSelectorPopulator>()
        .Field("onState", &UiSelectorPopulatorRandomAdvert::onState)
        .Field("randomAdvert", &UiSelectorPopulatorRandomAdvert::randomAdvert);
}

void UiSelectorPopulatorRandomAdvert::Refresh() {
    if (!node || !randomAdvert) return;
    std::string state = node->CurrentStateString();
    // Acts only on a change of state; calling Hide on every refresh would restart the exit each
    // time.
    if (previousState == state) return;
    if (state == onState) {
        randomAdvert->Show();
    } else {
        randomAdvert->Hide();
    }
    previousState = std::move(state);
}

}  // namespace Template
