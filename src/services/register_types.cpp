/*
 * Registers the media types, then the service managers, and declares the log category named by the
 * social profiles, so that one call covers them all.
 */
#include "services/register_types.h"

#include "framework/logging/debug_logging.h"
#include "media/register_types.h"
#include "services/adverts/template_advert_manager.h"
#include "services/analytics/template_analytics_manager.h"
#include "services/experiments/template_experiment_manager.h"
#include "services/networking/command_session_manager.h"
#include "services/networking/rest_manager.h"
#include "services/notifications/local_notification_manager.h"
#include "services/social/facebook_social_platform.h"
#include "services/social/social_manager.h"

namespace Kelvane {

void RegisterServiceTypes() {
    Kelvane::RegisterMediaTypes();
    Register<Template::TemplateExperimentManager, Template::TemplateAnalyticsManager, Template::TemplateAdvertManager,
             Networking::RestManager, LocalNotifications::LocalNotificationManager, Social::SocialManager>();
    // The constant is a `std::string_view`, which does not turn into a `std::string` implicitly,
    // hence the explicit construction.
    DebugLogging::DeclareCategory(std::string(Social::FacebookUserProfile::LogCategory));
}

}  // namespace Kelvane
