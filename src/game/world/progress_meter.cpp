/*
 * Drives a meter that leaves its owner on waking and from then on copies the owner's position each
 * late frame. Waking hides it; SetProgress shows it again, and CollectMoney goes through
 * SetProgress(0) before it plays the pop-up and drops the coins.
 */
#include "game/world/progress_meter.h"

#include "engine/canvas/canvas.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "game/world/stations.h"

namespace Game {

void ProgressMeter::Describe(TypeBuilder<ProgressMeter>& type) {
    type.Base<Component>()
        .Field("background", &ProgressMeter::background)
        .Field("progressImage", &ProgressMeter::progressImage)
        .Field("animation", &ProgressMeter::animation)
        .Field("coins", &ProgressMeter::coins)
        .Field("coinsShadow", &ProgressMeter::coinsShadow)
        .Field("coinsEffect", &ProgressMeter::coinsEffect);
}

// The first call creates the shared root, and later ones find it by name.
SceneObject& ProgressMeter::ProgressRoot() {
    if (SceneObject* found = App().GetScenes().FindObject("Progress Meters")) return *found;
    return SceneObject::Create("Progress Meters");
}

void ProgressMeter::OnWake() {
    SceneObject& meter = GetObject();
    for (Canvas* canvas : GetComponentsInChildren<Canvas>(true)) {
        if (!canvas->WorldCamera()) canvas->SetWorldCamera(Camera::Main());
    }
    // Owner and height have to be read before SetParent, which replaces the parent. The height is
    // the meter's world y, so it is the height above an owner that stands at y 0.
    parentTransform = meter.Parent();
    height = meter.Position().y;
    meter.SetParent(&ProgressRoot(), Keep::WorldPose);
    meter.SetActive(false);
}

void ProgressMeter::OnEnabled() {
    if (progressImage) progressImage->SetFillAmount(0);
    // It faces the camera as the camera is now; the academy's camera never turns.
    if (const Camera* camera = Camera::Main()) GetObject().SetRotation(camera->GetObject().Rotation());
}

void ProgressMeter::EngineLateFrame() {
    const SceneObject* owner = parentTransform.Get();
    // Without an owner the meter stays where it was last.
    if (!owner) return;
    const Vector3 at = owner->Position();
    GetObject().SetPosition({at.x, at.y + height + extraOffset, at.z});
}

void ProgressMeter::SetProgress(float value) {
    // Showing comes first because OnEnabled sets the fill to 0 and would wipe a value written
    // before it.
    GetObject().SetActive(true);
    if (progressImage) progressImage->SetFillAmount(value);
    if (background) background->SetActive(value != 0);
}

void ProgressMeter::CollectMoney(const std::string& amount) {
    SetProgress(0);
    if (ClipPlayer* pop = animation.Get()) {
        // Switching off and on and rewinding start the pop afresh, even while that of an earlier
        // payment still plays.
        pop->GetObject().SetActive(false);
        pop->GetObject().SetActive(true);
        pop->Rewind();
        pop->Play();
    }
    if (coins) coins->SetText(amount);
    if (coinsShadow) coinsShadow->SetText(amount);
    // A lift set by a station ends with the payment.
    extraOffset = 0;
    const SceneObject* owner = parentTransform.Get();
    if (!coinsEffect || !owner) return;
    const Vector3 at = owner->Position();
    // The coins lie just above y 0 whatever the owner's height.
    SceneObject& effect = Instantiate(*coinsEffect, {at.x, 0.01f, at.z}, Quaternion(1, 0, 0, 0));
    effect.SetParent(&ProgressRoot(), Keep::WorldPose);
    // Every payment drops one: each goes once its coins have fallen, or an idle game would pile them up for ever.
    PlayBurst(effect);
    Destroy(effect, BurstLifetime(effect));
}

}  // namespace Game
