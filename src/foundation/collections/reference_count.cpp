/*
 * Passes an exception caught in a walk's destructor to the running application, or to the log when
 * there is none.
 */
#include "foundation/collections/reference_count.h"

namespace Kelvane::Detail {

void ReportReleaseFailure() noexcept {
    try {
        if (Application::Current()) {
            App().ReportException(nullptr);
            return;
        }
        // Rethrown so that the handlers below can tell its type; outside a catch block this would
        // terminate the program.
        throw;
    } catch (const std::exception& exception) {
        Log::Exception(exception, "Applying the changes of a deferred collection");
    } catch (...) {
        Log::Error("Applying the changes of a deferred collection threw something that is not an exception");
    }
}

}  // namespace Kelvane::Detail
