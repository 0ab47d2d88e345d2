#pragma once

#include "template/rounds/template_game_manager.h"
#include "ui/model/nodes/selector_nodes.h"

namespace Template {

/// Which variant of the main menu or the continue offer shows.
class UiDataStorageNodeSelectorMenu final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<TemplateGameManager::MenuState> {};

}  // namespace Template
