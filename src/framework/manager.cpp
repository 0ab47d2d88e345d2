#include "framework/manager.h"

#include "framework/notifications/notification_manager.h"

namespace Kelvane {

void Manager::OnShutdown() {
    // A manager that never reached a bus has nothing to remove.
    if (auto* bus = TryReachableBus()) bus->StopListener(this);
    BaseManager::OnShutdown();
}

IListenAndNotify& Manager::NotificationBus() {
    return ReachableBus();
}

}  // namespace Kelvane
