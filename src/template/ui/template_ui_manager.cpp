/*
 * Tells whether a load can reuse a panel that is still open, and closes template panels by hiding
 * them without the base's Close, so that their names stay open for KeptPanel to find.
 */
#include "template/ui/template_ui_manager.h"

#include "template/data/template_data_manager.h"

namespace Template {

void TemplateUiManager::SetDataMananger(TemplateDataManager& dataManager) {
    localisationConverter = &dataManager;
}

std::shared_ptr<TemplateUiManager::Panel> TemplateUiManager::KeptPanel(const std::string& name,
                                                                       const std::type_info& type) {
    if (!IsOpen(name)) {
        // Unloaded by the base meanwhile, at a deactivation or shutdown.
        keptPanels.Remove(name);
        return nullptr;
    }
    UiManager::Panel& open = GetPanelByName(name);
    const std::shared_ptr<Panel>* kept = keptPanels.Find(name);
    // Also refuses a name held by a panel that was never kept; `typeid` compares the exact class,
    // so even a class derived from `type` is rejected.
    if (!kept || kept->get() != &open || typeid(open) != type) {
        throw InvalidOperationError("Panel was previously loaded as a: " + NameOf(typeid(open)) +
                                    ": but is now being loaded as a: " + NameOf(type));
    }
    return *kept;
}

void TemplateUiManager::Close(UiManager::Panel& panel) {
    auto* templatePanel = dynamic_cast<Panel*>(&panel);
    if (!templatePanel) {
        UiManager::Close(panel);
        return;
    }
    // The panel hears of the closing while its scene is still active.
    templatePanel->OnClose(true);
    templatePanel->SceneSetActive(false);
}

}  // namespace Template
