#pragma once

#include "engine/navigation/spline_path.h"
#include "game/world/activity.h"

namespace Game {

/// A station whose hidden trainees ride a vehicle round a path: it speeds up, cruises and slows down within the run.
class VehicleActivity final : public Activity {
public:
    static void Describe(TypeBuilder<VehicleActivity>& type);
    void StartActivity() override;
    void UpdateActivity() override;
    void EndActivity() override;
    float Speed() const { return speed; }
    float InitialTime() const { return initialTime; }
    float FinalTime() const { return finalTime; }

    Ref<SceneObject> vehicle;
    Ref<SplinePath> path;
    float startTimeRatio = 0.1f;
    float endTimeRatio = 0.8f;

private:
    float currentSpeed = 0;
    float speed = 0;
    float initialTime = 0;
    float finalTime = 0;
    float curDistance = 0;  ///< Kept from run to run, so that each goes on where the last stopped.
};

}  // namespace Game
