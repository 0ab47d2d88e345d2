#pragma once

#include "support/allocations.h"

namespace Kelvane::Testing {

using ::Testing::AllocationCounter;

}  // namespace Kelvane::Testing
