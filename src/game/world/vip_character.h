#pragma once

#include "game/world/activity.h"
#include "game/world/building.h"
#include "game/world/character.h"
#include "game/world/drag_camera.h"

namespace Game {

/// A trainee that the academy's camera follows from its first frame: framed wide while it walks and close while it
/// trains. When it leaves the scene the camera goes back to free dragging from where it stood.
class VIPCharacter final : public Character {
public:
    static void Describe(TypeBuilder<VIPCharacter>& type);

    void OnFirstFrame() override;
    void OnDestroyed() override;
    void StartActivity(Activity& activity) override;
    void FinishedActivity(Building& building, Activity& activity) override;

    /// Framed widths in world units, and the zoom's damping while it is followed.
    float walkZoom = 15;
    float activityZoom = 7;
    float zoomDamping = 10;

private:
    void Frame(float width);

    Ref<DragCameraController> cameraController;
    Ref<FollowZoom> zoom;
    float oldZoomDamping = 0;
};

/// Plays an animated pan of the camera at a speed that makes it last `Duration` seconds.
class PanCamera final : public Component {
public:
    static void Describe(TypeBuilder<PanCamera>& type);

    /// Seconds; from the animator's "Duration" parameter, which holds the playback speed.
    float Duration();
    /// Sets the speed for a pan of that many seconds and starts it.
    void SetDuration(float seconds);

private:
    Animator* GetAnimator();
    Ref<Animator> animator;
};

/// On states of the people's animator: entering one stops or starts the figure's walking.
class PauseNavmeshAgentStateBehaviour final : public StateBehaviour {
public:
    static void Describe(TypeBuilder<PauseNavmeshAgentStateBehaviour>& type);
    void OnStateEnter(Animator& animator, std::string_view state) override;

    bool pauseAgent = false;
};

/// Marks what only shapes the walkable surface: it switches its object off when it wakes.
class NavmeshRoot final : public Component {
public:
    static void Describe(TypeBuilder<NavmeshRoot>& type);
    void OnWake() override;
};

}  // namespace Game
