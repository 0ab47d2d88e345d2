#pragma once

#include "framework/engine_behaviour.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Template {

/// Keeps the publisher's cross-promotion view, on a canvas of its own, over a placeholder rectangle of the game's UI:
/// each frame the view's pivot is put on the placeholder's.
class PellagonCrossPromo final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<PellagonCrossPromo>& type);

    void OnFirstFrame() override;
    void EngineFrame() override;
    void Show(bool /*show*/) {}

    Ref<Engine::Canvas> canvas;
    Ref<Engine::RectTransform> rectTransform;
    /// A canvas whose first child is the publisher's view.
    Ref<SceneObject> canvasCrossPromoPrefab;

private:
    Ref<SceneObject> canvasCrossPromo;
    Ref<Engine::RectTransform> pellagonCrossPromo;
};

/// Places the object template of the publisher's SDK when its object wakes, then removes itself.
class ZinteraLoader final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<ZinteraLoader>& type) {
        type.Base<EngineBehaviour>().Field("zinteraPrefab", &ZinteraLoader::zinteraPrefab);
    }
    void OnWake() override;

    Ref<SceneObject> zinteraPrefab;
};

}  // namespace Template
