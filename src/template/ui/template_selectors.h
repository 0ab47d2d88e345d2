#pragma once

#include <cstdint>

#include "services/experiments/experiment_defaults.h"
#include "template/configuration/runtime_configuration.h"
#include "template/rounds/round_panels.h"
#include "template/rounds/template_game_manager.h"
#include "ui/model/nodes/selector_nodes.h"

namespace Template {

/// Which layout the continue offer takes.
class UiDataStorageNodeSelectorContinueLayout final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<ContinueLayout> {};

/// The continue offer's buttons, as flags: "Skip|Share" shows those two.
class UiDataStorageNodeSelectorContinueState final
    : public Kelvane::Ui::UiDataStorageNodeSelectorBitmaskEnumeration<TemplateGameManager::ContinueButton> {};

}  // namespace Template
