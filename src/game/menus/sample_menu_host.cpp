/*
 * Connects the game's manager to the generic menus. A request to open an upgrade panel goes
 * through MenuFor to Show, and a menu's close button leads to Hide. The frame callback serves as
 * late set-up and switches itself off once the connections are made.
 */
#include "game/menus/sample_menu_host.h"

#include "engine/canvas/controls.h"
#include "engine/core/text.h"
#include "engine/scene/scenes.h"
#include "game/manager/idle_game_manager.h"
#include "game/menus/idle_template_generic_menu.h"
#include "game/world/entrance.h"

namespace Game {

namespace {

constexpr std::string_view States[] = {"Generic1", "Generic2", "Generic3", "Generic4"};

}  // namespace

void SampleMenuHost::Describe(TypeBuilder<SampleMenuHost>& type) {
    type.Base<Component>().Field("menus", &SampleMenuHost::menus);
}

// Without a manager the component stays enabled and tries again next frame. Once connected it
// disables itself, as a second pass would add the handlers again.
void SampleMenuHost::EngineFrame() {
    manager = FindComponent<IdleGameManager>(true);
    if (!manager) return;
    opening = manager->OpenUpgradePanelAction.Add([this](std::string_view request) { Show(MenuFor(request)); });
    for (const Ref<SceneObject>& menu : menus) {
        auto* generic = menu ? menu->GetComponent<IdleTemplateGenericMenu>() : nullptr;
        if (generic && generic->closeButton) closing += generic->closeButton->Clicked.Add([this] { Hide(); });
    }
    SetEnabled(false);
}

// "Management" and "Classes" must match exactly, the entrance's name in any case; whatever is left
// gets 1, so "classes" opens the area menu.
int SampleMenuHost::MenuFor(std::string_view request) {
    if (request == "Management") return 0;
    if (request == "Classes") return 3;
    return EqualsIgnoreCase(request, AreaName(AreaId::Entrance)) ? 2 : 1;
}

// The index must be 0 to 3, since it also picks the state name: Show(2) reports "Generic3".
void SampleMenuHost::Show(int menu) {
    const auto index = static_cast<std::size_t>(menu);
    for (std::size_t each = 0; each < menus.size(); ++each) {
        if (menus[each]) menus[each]->SetActive(each == index);
    }
    if (manager) manager->OnMenuTransitionDone(States[index]);
}

void SampleMenuHost::Hide() {
    if (manager) manager->OnMenuTransitionStart("None");
    for (const Ref<SceneObject>& each : menus) {
        if (each) each->SetActive(false);
    }
}

}  // namespace Game
