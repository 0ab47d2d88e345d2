#pragma once

// What nearly every file includes. A change to any of these rebuilds everything.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"
