#include "template/startup/game_experiment_manager.h"

#include "template/configuration/runtime_configuration.h"

namespace Game {

void GameExperimentManager::Initialise() {
    // The game's share of the defaults is empty, so there is nothing to register from it.
    [[maybe_unused]] const Template::GameExperimentDefaults defaults =
        Template::RuntimeConfiguration::Require()->experimentDefaults.gameDefaults;
}

}  // namespace Game
