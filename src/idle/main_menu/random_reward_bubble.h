#pragma once

#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/scene/routine.h"
#include "idle/main_menu/main_menu_panel_data.h"
#include "ui/widgets/base/populator.h"
#include "ui/widgets/selectors/selector_populators.h"

namespace Template {

/// Moves the random reward's bubble over its parent's rectangle: in from the corner farthest from the last touch,
/// then through five random points, pausing at each, for as long as it shows; out beyond a corner when hidden, after
/// which it deactivates itself. Speeds are in scales per second, a scale being the shorter side of the parent's
/// rectangle on the screen. It moves on UI time and allocates only when a flight starts.
///
///     UiIdleRandomRewardAdvertPopulator: { randomRewardAdvertData: ui/idle_nodes#bubbleData }
class UiIdleRandomRewardAdvertPopulator final : public Kelvane::Ui::UiPopulator {
public:
    static void Describe(TypeBuilder<UiIdleRandomRewardAdvertPopulator>& type);

    void OnWake() override;
    void OnEnabled() override;
    Kelvane::Ui::UiDataStorageNode* Node() const override { return randomRewardAdvertData.Get(); }
    void Register(Kelvane::Ui::UiDataStorageNode* node) override;
    void Refresh() override;

    /// Activates the bubble, which starts a flight; one leaving starts a new flight at once.
    void Show();
    /// Sends it out beyond the corner farthest from the last touch; an inactive bubble stays inactive.
    void Hide();

    /// Just outside the parent's corner farthest from the last touch, along the diagonal.
    Vector2 StartCorner() const;
    void Trigger();
    /// `count` points inside `rectangle` less the inset, each more than half a scale from the one before, unless a
    /// hundred draws in all fail.
    void GenerateRandomPoints(Rect rectangle, int count, Vector2 previous);

    const std::vector<Vector2>& PointList() const { return pointList; }
    float Scale() const { return scale; }
    float WaitTimer() const { return waitTimer; }
    bool Leaving() const { return waitCoroutine.IsRunning(); }

    Ref<UiDataStorageNodeIdleRandomRewardAdvert> randomRewardAdvertData;
    float waitTimeMinimum = 2.5f;
    float waitTimeMaximum = 5.0f;
    float minimumSpeed = 0.05f;
    float maximumSpeed = 1.0f;
    float acceleration = 0.15f;
    float deceleration = 0.3f;
    float inset = 0.1f;
    float headingSmoothing = 0.2f;

protected:
    bool Setup() override { return randomRewardAdvertData.Get() != nullptr; }

private:
    Rect ParentRectangle() const;
    Vector2 Position() const;
    void Place(Vector2 position);
    float DeltaTime() const;
    static Routine WaitToHide(Ref<UiIdleRandomRewardAdvertPopulator> bubble);

    Ref<Canvas> canvas;
    std::vector<Vector2> pointList;
    int targetPoint = 0;
    float waitTimer = 0;
    Vector2 heading{0};
    float speed = 0;
    float scale = 0;
    RoutineHandle waitCoroutine;
};

/// Shows the bubble while its selector is in `onState` and hides it otherwise, at each change of state.
///
///     UiSelectorPopulatorRandomAdvert: { selectorData: ui/idle_nodes#bubbleAttention, onState: On, randomAdvert:
///     Bubble }
class UiSelectorPopulatorRandomAdvert final : public Kelvane::Ui::UiSelectorPopulator {
public:
    static void Describe(TypeBuilder<UiSelectorPopulatorRandomAdvert>& type);

    void Refresh() override;
    /// Keeps everything: the bubble hides itself.
    void Dereference(const std::vector<SceneObject*>&, const std::vector<Component*>&) override {}

    std::string onState;
    Ref<UiIdleRandomRewardAdvertPopulator> randomAdvert;

private:
    std::optional<std::string> previousState;
};

}  // namespace Template
