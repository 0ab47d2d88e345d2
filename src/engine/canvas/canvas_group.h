#pragma once

#include "engine/canvas/graphic.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Engine {

/// Components told when a canvas group on their object or above it changed.
class ICanvasGroupListener {
public:
    virtual ~ICanvasGroupListener() = default;
    virtual void OnCanvasGroupChanged() = 0;
};

/// Fades, silences or lets rays through everything below it. Alphas multiply down the tree, and the flags combine,
/// until a group that ignores its parents.
class CanvasGroup final : public Component, public ICanvasRaycastFilter {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    bool IsRaycastLocationValid(Vector2) const override { return blocksRaycasts; }

    /// Whether everything that `object` is under lets it be used, and lets rays hit it.
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

    /// Raised after every listener below was told.
    Event<> Changed;

    void OnEnabled() override { NotifyChange(); }
    void OnDisabled() override { NotifyChange(); }
    void OnFieldsChanged() override { NotifyChange(); }

private:
    void NotifyChange();

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace Engine
