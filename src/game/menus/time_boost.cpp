/*
 * Multiplies the time scale found on waking while two keys are held, and puts it back afterwards.
 */
#include "game/menus/time_boost.h"

#include "engine/platform/input.h"
#include "engine/scene/application.h"

namespace Game {

void TimeBoost::Describe(TypeBuilder<TimeBoost>& type) {
    type.Base<Component>().Field("baseTimeScale", &TimeBoost::baseTimeScale).Field("pressed", &TimeBoost::pressed);
}

void TimeBoost::OnWake() {
    baseTimeScale = App().Time().TimeScale();
}

void TimeBoost::EngineFrame() {
    const Input& input = App().Service<Input>();
    if (input.KeyHeld(Key::S) && input.KeyHeld(Key::D)) {
        // Multiplies the stored scale, not the current one, so holding the keys does not compound:
        // 1 stays at 5.
        App().Time().SetTimeScale(baseTimeScale * boost);
        pressed = true;
        return;
    }
    if (pressed) App().Time().SetTimeScale(baseTimeScale);
}

}  // namespace Game
