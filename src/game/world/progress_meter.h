#pragma once

#include <string>

#include "engine/animation/clip_player.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

/// A bar in the world above a person, or the bus, that fills as it waits or trains, and the money it was paid popping
/// up. It lives under "Progress Meters" rather than under its owner, so that hiding the owner leaves it be; it
/// follows the owner's position each late frame, at the height it was authored at. Shown only while in use.
class ProgressMeter final : public Component {
public:
    static void Describe(TypeBuilder<ProgressMeter>& type);

    void OnWake() override;
    void OnEnabled() override;
    void EngineLateFrame() override;

    /// Fills the bar to that share and shows the meter; the bar's background shows for anything but 0.
    void SetProgress(float value);
    float Progress() const { return progressImage ? progressImage->FillAmount() : 0; }
    /// Pops the amount up, as text, and drops a burst of coins on the ground below.
    void CollectMoney(const std::string& amount);
    /// Extra height above the owner, for a station that lifts its people.
    float ExtraOffset() const { return extraOffset; }
    void SetExtraOffset(float value) { extraOffset = value; }
    SceneObject* Owner() const { return parentTransform.Get(); }
    static SceneObject& ProgressRoot();

    Ref<SceneObject> background;
    Ref<Image> progressImage;
    Ref<ClipPlayer> animation;
    Ref<Text> coins, coinsShadow;
    Ref<SceneObject> coinsEffect;

private:
    Ref<SceneObject> parentTransform;
    float height = 0;
    float extraOffset = 0;
};

}  // namespace Game
