/*
 * Checks that the expected log categories are registered, by looking each name up in the set that
 * the logging reports.
 */
#include <gmock/gmock.h>

#include "framework/logging/debug_logging.h"
#include "template/template_test.h"

namespace Kelvane::Testing {
namespace {

using RegisterTypes = TemplateTest;

TEST_F(RegisterTypes, EveryLayerMakesItsNamedLogCategoriesKnown) {
    const auto categories = DebugLogging::Categories();
    for (const char* category :
         {"Unhandled Exception Handler", "Kelvane.AsynchronousOperation", "Kelvane.Utilities.PlayerPreferences",
          "AudioManager", "TouchManager", "LoadingScreen/LoadingScreen", "LoadingScreen/LoadingScreenManager",
          "Social/Facebook", "Template.TemplateGameHelper"}) {
        // Only presence is checked, so further categories do not disturb the test; the streamed
        // name tells which one was absent.
        EXPECT_TRUE(categories.contains(category)) << category;
    }
}

}  // namespace
}  // namespace Kelvane::Testing
