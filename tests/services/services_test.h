#pragma once

#include "engine/platform/preferences.h"
#include "framework/framework_test.h"
#include "services/register_types.h"

namespace Kelvane::Testing {

class ServicesTest : public FrameworkTest {
protected:
    ServicesTest() { RegisterServiceTypes(); }

    Preferences& Store() { return App().Service<Preferences>(); }

    /// A scene whose initialiser acquires one `M`, after one frame.
    template <class M>
    M& StartWith() {
        M* manager = nullptr;
        StartScene("Main", [&](Initialiser& initialiser) { manager = &initialiser.AcquireManager<M>(); });
        return Require(manager);
    }
};

}  // namespace Kelvane::Testing
