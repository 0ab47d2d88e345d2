#pragma once

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

namespace Engine {

void DescribeType(TypeBuilder<NavBakeSettings>& type);

/// Bakes the walkable surface from every `NavMeshSource` at or below its object, inactive ones included, the first
/// time an agent or a query needs it after the surface woke. One at a time is in use: the last to wake.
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
