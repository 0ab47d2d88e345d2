/*
 * Sorts the boxes at or below an object into ground and obstacles, and keeps the `Navigation`
 * service pointed at the surface that woke last, invalidating it whenever that pointer is set or
 * cleared.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/navigation/nav_mesh_source.h"
#include "engine/navigation/navigation.h"

namespace Engine {

void DescribeType(TypeBuilder<NavBakeSettings>& type) {
    type.Field("cellSize", &NavBakeSettings::cellSize)
        .Field("cellHeight", &NavBakeSettings::cellHeight)
        .Field("agentRadius", &NavBakeSettings::agentRadius)
        .Field("agentHeight", &NavBakeSettings::agentHeight)
        .Field("maximumClimb", &NavBakeSettings::maximumClimb)
        .Field("maximumSlope", &NavBakeSettings::maximumSlope);
}

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type) {
    type.Base<Component>().Field("settings", &NavMeshSurface::settings);
}

NavBakeInput NavMeshSurface::Gather() const {
    NavBakeInput input;
    for (const NavMeshSource* source : GetComponentsInChildren<NavMeshSource>(true)) {
        // A source without a box adds nothing, and the rest are still gathered.
        if (auto corners = source->WorldCorners()) {
            (source->IsWalkable() ? input.ground : input.obstacles).push_back(*corners);
        }
    }
    return input;
}

void NavMeshSurface::OnWake() {
    Navigation& navigation = App().Service<Navigation>();
    navigation.surface = this;
    navigation.Invalidate();
}

void NavMeshSurface::OnDestroyed() {
    Navigation* navigation = App().FindService<Navigation>();
    // The service may be absent by now. If A wakes, then B, destroying A must leave B registered,
    // so only the current surface clears the pointer.
    if (navigation && navigation->surface == this) {
        navigation->surface = nullptr;
        navigation->Invalidate();
    }
}

}  // namespace Engine
