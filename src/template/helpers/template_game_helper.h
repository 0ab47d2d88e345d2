#pragma once

#include <string>
#include <string_view>

#include "engine/core/enumeration.h"

namespace Template {

/// The maker's promotion links: https links on the dynamic-link host of the setting "dynamicLinkHost", whose last
/// path segment names the kind of promotion.
class TemplateGameHelper {
public:
    enum class DeepLinkType { BigBurvo, LittleBurvo, StreakOpen, StreakPlay };
    BOOST_DESCRIBE_NESTED_ENUM(DeepLinkType, BigBurvo, LittleBurvo, StreakOpen, StreakPlay)

    static constexpr std::string_view BigBurvoKey = "BgBrv", BigBurvoPrefix = "Bv";
    static constexpr std::string_view LittleBurvoKey = "LtlBrv", LittleBurvoPrefix = "Lv";
    static constexpr std::string_view StreakOpenKey = "StrkOpn", StreakOpenPrefix = "So";
    static constexpr std::string_view StreakPlayKey = "StrkPly", StreakPlayPrefix = "Sp";
    static constexpr std::string_view LogCategory = "Template.TemplateGameHelper";

    /// An https link whose host is the suffix or ends in "." and the suffix; an empty suffix matches nothing. Throws
    /// `FormatError` for text that is no absolute address.
    static bool IsDeepLink(std::string_view url, std::string_view hostSuffix);
    static bool IsDeepLink(std::string_view url);
    static bool IsBurvoDeepLink(std::string_view url);
    /// Throw `NotImplementedError` for a value outside the enumeration.
    static std::string_view GetDeepLinkKey(DeepLinkType type);
    static std::string_view GetDeepLinkPrefix(DeepLinkType type);
    /// A promotion link with its last path segment replaced by the kind's key; any other link unchanged.
    static std::string ConvertStoreUrl(std::string_view storeUrl, std::string_view deepLinkId, DeepLinkType type);
};

}  // namespace Template
