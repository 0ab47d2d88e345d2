#include "data/helpers/device_helper.h"

#include <limits>

#include "engine/platform/device_info.h"
#include "engine/platform/input.h"
#include "engine/scene/application.h"

namespace Kelvane::Helper {

namespace {

const Engine::Input& Screen() {
    return Engine::App().Service<Engine::Input>();
}

float Diagonal() {
    return glm::length(Screen().ScreenSize());
}

}  // namespace

float DeviceHelper::PhysicalScreenSize() {
    const float dpi = Screen().Dpi();
    return dpi > std::numeric_limits<float>::denorm_min() ? Diagonal() / dpi : 0;
}

OrderedMap<std::string, std::variant<std::string, float, bool>> DeviceHelper::Data() {
    const Engine::DeviceInfo& device = Engine::App().Service<Engine::DeviceInfo>();
    OrderedMap<std::string, std::variant<std::string, float, bool>> data;
    data.Add("Platform", std::string(Platform));
    data.Add("Model", device.model);
    data.Add("BatteryStatus", std::string(Engine::EnumName(device.batteryStatus)));
    data.Add("BatteryLevel", device.batteryLevel);
    data.Add("ScreenSize", PhysicalScreenSize());
    data.Add("Tablet", IsTablet());
    return data;
}

Vector2 ScreenSizeHelper::ScreenResolution() {
    return Screen().ScreenSize();
}

float ScreenSizeHelper::ScreenDpi() {
    const float dpi = Screen().Dpi();
    return dpi >= 1 ? dpi : Diagonal() / DefaultScreenSize;
}

float ScreenSizeHelper::PhysicalScreenSizeInInches() {
    return Diagonal() / ScreenDpi();
}

float ScreenSizeHelper::ConvertPixelsToInches(float pixels) {
    return pixels / Diagonal() * PhysicalScreenSizeInInches();
}

Vector2 ScreenSizeHelper::ConvertPixelsToInches(Vector2 pixels) {
    return {ConvertPixelsToInches(pixels.x), ConvertPixelsToInches(pixels.y)};
}

float ScreenSizeHelper::ConvertInchesToPixels(float inches) {
    return ScreenDpi() * inches;
}

Vector2 ScreenSizeHelper::ConvertInchesToPixels(Vector2 inches) {
    return {ConvertInchesToPixels(inches.x), ConvertInchesToPixels(inches.y)};
}

ScreenSizeHelper::AspectRatio ScreenSizeHelper::CurrentAspectRatio() {
    const Vector2 size = ScreenResolution();
    const float ratio = size.y / size.x;
    if (ratio > 0.74f && ratio < 0.76f) return AspectRatio::FourByThree;
    if (ratio > 0.5525f && ratio < 0.5725f) return AspectRatio::SixteenByNine;
    if (ratio > 0.615f && ratio < 0.635f) return AspectRatio::SixteenByTen;
    return AspectRatio::Unlisted;
}

}  // namespace Kelvane::Helper
