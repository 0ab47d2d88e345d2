#pragma once

#include <cstdint>
#include <functional>

#include "foundation/engine_names.h"

namespace Kelvane::Execution {

/// The three per-frame passes in which registered work runs.
enum class UpdateType : std::int32_t { Frame = 0, LateFrame = 1, FixedStep = 2 };
BOOST_DESCRIBE_ENUM(UpdateType, Frame, LateFrame, FixedStep)

/// What per-frame work answers: call again, or stop.
enum class UpdateState : std::int32_t { Updating = 0, Finished = 1 };
BOOST_DESCRIBE_ENUM(UpdateState, Updating, Finished)

using UpdateDelegate = std::function<UpdateState()>;

}  // namespace Kelvane::Execution
