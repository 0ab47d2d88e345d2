#include "framework/logging/status_logging.h"

namespace Kelvane {

void DummyStatusLogging::SetKeyValue(const std::string& key, std::optional<std::string> value) {
    if (value) {
        valuesByKey.Set(key, std::move(*value));
    } else {
        valuesByKey.Remove(key);
    }
}

void StatusLoggingManager::OnActivate(bool firstActivation) {
    Manager::OnActivate(firstActivation);
    if (firstActivation) handler = std::make_shared<DummyStatusLogging>();
}

}  // namespace Kelvane
