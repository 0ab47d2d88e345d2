/*
 * Turns a delay into a fixed fire date by adding it to the application clock's local time at
 * construction.
 */
#include "engine/platform/local_notifications.h"

#include "engine/scene/application.h"

namespace Engine {

LocalNotification::LocalNotification(Duration fromNow, std::int32_t id, std::string title, std::string message)
    : LocalNotification(App().Clock().LocalNow() + fromNow, id, std::move(title), std::move(message)) {}

}  // namespace Engine
