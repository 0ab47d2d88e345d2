#pragma once

#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"

namespace Game {

class IdleGameManager;

/// Stands in for the main-menu panel in a sample that has none: shows the menu that a request to open an upgrade
/// panel names (an area, the entrance, "Management" or "Classes") and hides it when its close button is pressed,
/// telling the game's manager of both as the panel's menu states would.
class SampleMenuHost final : public Component {
public:
    static void Describe(TypeBuilder<SampleMenuHost>& type);

    void EngineFrame() override;
    /// The index of the generic menu that serves the request, 0 for "Management" to 3 for "Classes".
    static int MenuFor(std::string_view request);
    void Show(int menu);
    void Hide();

    /// The menus of the four generic states, in order.
    std::vector<Ref<SceneObject>> menus;

private:
    IdleGameManager* manager = nullptr;
    Connection opening;
    Connections closing;
};

}  // namespace Game
