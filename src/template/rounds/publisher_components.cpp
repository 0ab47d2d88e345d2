/*
 * Places publisher objects into the running game: one component keeps a view aligned with a
 * placeholder rectangle frame by frame, the other instantiates an object and then destroys its
 * own.
 */
#include "template/rounds/publisher_components.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "ui/model/input/rect_transform_extensions.h"

namespace Template {

using Kelvane::Ui::RectTransformExtensions;

void PellagonCrossPromo::Describe(TypeBuilder<PellagonCrossPromo>& type) {
    type.Base<EngineBehaviour>()
        .Field("canvas", &PellagonCrossPromo::canvas)
        .Field("rectTransform", &PellagonCrossPromo::rectTransform)
        .Field("canvasCrossPromoPrefab", &PellagonCrossPromo::canvasCrossPromoPrefab);
}

void PellagonCrossPromo::OnFirstFrame() {
    // Without a prefab the two private references stay null, and EngineFrame then returns at its
    // first test.
    if (!canvasCrossPromoPrefab) return;
    canvasCrossPromo = &Instantiate(*canvasCrossPromoPrefab);
    const auto children = canvasCrossPromo->Children();
    if (!children.empty()) pellagonCrossPromo = children.front()->GetComponent<RectTransform>();
}

void PellagonCrossPromo::EngineFrame() {
    if (!rectTransform || !pellagonCrossPromo || !canvasCrossPromo) return;
    const Vector2 pivot = rectTransform->Pivot();
    const Vector2 screen = RectTransformExtensions::GetScreenPosition(*rectTransform, canvas.Get(), pivot);
    // The view takes the placeholder's pivot before it is moved, so the point measured on the
    // placeholder and the point positioned on the view are the same relative spot.
    pellagonCrossPromo->SetPivot(pivot);
    RectTransformExtensions::SetScreenPosition(*pellagonCrossPromo, canvasCrossPromo->GetComponent<Canvas>(), screen,
                                               pivot);
}

void ZinteraLoader::OnWake() {
    if (zinteraPrefab) Instantiate(*zinteraPrefab);
    Destroy(GetObject());
}

}  // namespace Template
