/*
 * Recognises promotion links by host and path ending, and rewrites them for another kind of
 * promotion. `ConvertStoreUrl` relies on `IsBurvoDeepLink`, which relies on the host check, and
 * each step parses the address again through `ParseAbsolute`. Text that is no absolute address
 * therefore raises an error instead of counting as an ordinary link.
 */
#include "template/helpers/template_game_helper.h"

#include "engine/core/errors.h"
#include "engine/core/text.h"
#include "engine/platform/uri.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"

namespace Template {

namespace {

using Engine::Uri;

Uri ParseAbsolute(std::string_view url) {
    std::optional<Uri> uri = Uri::Parse(url);
    if (!uri || !uri->IsAbsolute()) throw Engine::FormatError("Not an absolute address: " + std::string(url));
    return *uri;
}

[[noreturn]] void ThrowUnsupported(TemplateGameHelper::DeepLinkType type) {
    const std::string_view name = Engine::EnumName(type);
    // A value without a name appears in the message as its number.
    throw Engine::NotImplementedError(
        "Deep link type: " + (name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name)) +
        ": not supported");
}

}  // namespace

bool TemplateGameHelper::IsDeepLink(std::string_view url, std::string_view hostSuffix) {
    // Parsed before the suffix is looked at, so a malformed address throws even when the suffix is
    // empty.
    const Uri uri = ParseAbsolute(url);
    if (!uri.HasScheme("https") || hostSuffix.empty()) return false;
    // At a label boundary, so that a look-alike host such as "evilexample.com" is not taken for "example.com".
    const std::string host = Engine::ToLowerAscii(uri.Host()), suffix = Engine::ToLowerAscii(hostSuffix);
    if (host == suffix) return true;
    // The length test must come first, or the index would wrap below zero. With host
    // "go.example.com" (14) and suffix "example.com" (11), the index is 14 - 11 - 1 = 2, the dot
    // before the suffix.
    return host.size() > suffix.size() && host.ends_with(suffix) && host[host.size() - suffix.size() - 1] == '.';
}

bool TemplateGameHelper::IsDeepLink(std::string_view url) {
    return IsDeepLink(url, Engine::App().GetSettings().Text("dynamicLinkHost"));
}

bool TemplateGameHelper::IsBurvoDeepLink(std::string_view url) {
    if (!IsDeepLink(url)) return false;
    // The path is a view into the address, which must outlive it.
    const auto parsed = ParseAbsolute(url);
    const std::string_view path = parsed.Path();
    for (std::string_view key : {BigBurvoKey, LittleBurvoKey, StreakPlayKey, StreakOpenKey}) {
        if (path.ends_with(key)) return true;
    }
    return false;
}

std::string_view TemplateGameHelper::GetDeepLinkKey(DeepLinkType type) {
    switch (type) {
        case DeepLinkType::BigBurvo: return BigBurvoKey;
        case DeepLinkType::LittleBurvo: return LittleBurvoKey;
        case DeepLinkType::StreakOpen: return StreakOpenKey;
        case DeepLinkType::StreakPlay: return StreakPlayKey;
    }
    ThrowUnsupported(type);
}

std::string_view TemplateGameHelper::GetDeepLinkPrefix(DeepLinkType type) {
    switch (type) {
        case DeepLinkType::BigBurvo: return BigBurvoPrefix;
        case DeepLinkType::LittleBurvo: return LittleBurvoPrefix;
        case DeepLinkType::StreakOpen: return StreakOpenPrefix;
        case DeepLinkType::StreakPlay: return StreakPlayPrefix;
    }
    ThrowUnsupported(type);
}

std::string TemplateGameHelper::ConvertStoreUrl(std::string_view storeUrl, std::string_view, DeepLinkType type) {
    if (!IsBurvoDeepLink(storeUrl)) return std::string(storeUrl);
    // The key is resolved as a relative reference: a path "/a/BgBrv" with `StreakPlay` becomes
    // "/a/StrkPly".
    const std::optional<Uri> resolved = ParseAbsolute(storeUrl).Resolve(GetDeepLinkKey(type));
    return resolved ? resolved->Text() : std::string(storeUrl);
}

}  // namespace Template
