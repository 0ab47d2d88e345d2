#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// Draws everything below it together, as one layer of its canvas, ordered by `sortingOrder` among the canvases and
/// groups of the same kind of canvas (overlays over the others): higher draws later, over lower, and takes touches
/// first. One of equal order draws after the canvas it is in. Within the group the usual order holds.
class SortingGroup final : public Component {
public:
    static void Describe(TypeBuilder<SortingGroup>& type);

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFieldsChanged() override;

private:
    int sortingOrder = 0;
};

}  // namespace Engine
