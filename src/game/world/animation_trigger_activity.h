#pragma once

#include <string>

#include "game/world/activity.h"

namespace Game {

/// A station that plays one animator trigger on its trainee for the length of the run.
class AnimationTriggerActivity : public Activity {
public:
    static void Describe(TypeBuilder<AnimationTriggerActivity>& type);
    void StartActivity() override;
    void EndActivity() override;

    std::string animationTrigger;
};

}  // namespace Game
