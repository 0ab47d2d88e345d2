#pragma once

#include "framework/base_manager.h"

namespace Kelvane {

/// The usual base of managers: a `BaseManager` that listens and notifies through the bus of its initialiser. When
/// it shuts down it first removes its own registrations.
class Manager : public BaseManager, public NotificationManagement::ForwardingListenAndNotify {
public:
    static void Describe(TypeBuilder<Manager>& type) { type.Base<BaseManager>(); }

    void OnShutdown() override;

protected:
    IListenAndNotify& NotificationBus() override;
};

}  // namespace Kelvane
