#pragma once

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace Engine {

void DescribeType(TypeBuilder<NavBakeSettings>& type);

/// Bakes the walkable surface from every `NavMeshSource` at or below its object, inactive ones included, as they
/// stand at the first navigation step after the surface woke, or sooner if a query needs it first. One at a time is
/// in use: the last to wake.
class NavMeshSurface final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshSurface>& type);

    const NavBakeSettings& Settings() const { return settings; }
    /// What to bake, as it stands now.
    NavBakeInput Gather() const;

    void OnWake() override;
    void OnDestroyed() override;

private:
    NavBakeSettings settings;
};

}  // namespace Engine
