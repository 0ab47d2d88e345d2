/*
 * Answers whether an object may be used or hit by rays by walking from it up through its parents,
 * and passes on changes of a group's settings. The setters ignore a value equal to the present
 * one; otherwise they store it and go through `NotifyChange`, as enabling, disabling and edited
 * fields do. The queries read the flags afresh on each call, so they keep no state between calls.
 */
#include "engine/canvas/canvas_group.h"

#include "engine/canvas/canvas_system.h"

namespace Engine {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Base<Component>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) {
    // Clamped before the comparison, so that setting 1.5 on a group already at 1 counts as no
    // change.
    value = Clamp01(value);
    if (value == alpha) return;
    alpha = value;
    NotifyChange();
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == interactable) return;
    interactable = value;
    NotifyChange();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (value == blocksRaycasts) return;
    blocksRaycasts = value;
    NotifyChange();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == ignoreParentGroups) return;
    ignoreParentGroups = value;
    NotifyChange();
}

namespace {

bool Allows(const SceneObject& object, bool interaction) {
    for (const SceneObject* step = &object; step; step = step->Parent()) {
        bool stop = false;
        for (Component* component : step->Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(component);
            if (!group || !group->IsActiveAndEnabled()) continue;
            const bool allowed = interaction ? group->Interactable() : group->BlocksRaycasts();
            if (!allowed) return false;
            // Noted rather than acted on at once, so that another group on the same object can
            // still refuse.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) break;
    }
    return true;
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    return Allows(object, true);
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    return Allows(object, false);
}

void CanvasGroup::NotifyChange() {
    CanvasSystem::NotifyChanged();
    // Until the component is awake, the canvases are marked stale but neither listeners nor
    // `Changed` hear of it.
    if (!IsAwake()) return;
    GetObject().SearchChildren(true, [](Component& component) {
        if (auto* listener = dynamic_cast<ICanvasGroupListener*>(&component)) listener->OnCanvasGroupChanged();
        return false;
    });
    Changed();
}

}  // namespace Engine
