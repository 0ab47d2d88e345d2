#pragma once

#include <string>
#include <variant>

#include "engine/core/maths.h"
#include "engine/core/ordered_map.h"
#include "foundation/engine_names.h"

namespace Kelvane::Helper {

/// Facts of the device, for analytics and layout.
struct DeviceHelper {
    static constexpr std::string_view Platform = "Android";

    /// The screen's diagonal in inches; 0 when the screen reports no density.
    static float PhysicalScreenSize();
    /// At least 6.5 inches across.
    static bool IsTablet() { return PhysicalScreenSize() >= 6.5f; }
    static bool IsIPhoneX() { return false; }
    /// "Platform", "Model", "BatteryStatus", "BatteryLevel", "ScreenSize" and "Tablet", in that order.
    static OrderedMap<std::string, std::variant<std::string, float, bool>> Data();
};

/// The screen's size in pixels and inches.
struct ScreenSizeHelper {
    /// The diagonal assumed when the screen reports no density.
    static constexpr float DefaultScreenSize = 5.5f;

    enum class AspectRatio { Unlisted = 0, FourByThree = 1, SixteenByNine = 2, SixteenByTen = 3 };

    static Vector2 ScreenResolution();
    /// The reported density when it is at least 1, otherwise that of a screen `DefaultScreenSize` across.
    static float ScreenDpi();
    static float PhysicalScreenSizeInInches();
    static float ConvertPixelsToInches(float pixels);
    static Vector2 ConvertPixelsToInches(Vector2 pixels);
    static float ConvertInchesToPixels(float inches);
    static Vector2 ConvertInchesToPixels(Vector2 inches);
    /// From height ÷ width; every portrait screen is `Unlisted`.
    static AspectRatio CurrentAspectRatio();
};

}  // namespace Kelvane::Helper
