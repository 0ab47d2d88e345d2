#pragma once

#include <string>
#include <string_view>

namespace Kelvane::Utilities {

/// The preference store with strict getters: a missing key throws `KeyNotFoundError`.
class PlayerPreferences {
public:
    static constexpr std::string_view LogCategory = "Kelvane.Utilities.PlayerPreferences";

    /// The stored value, or that kind's default when the key holds another kind.
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);

    /// The stored value, or `defaultValue` when the key is missing; the default is not stored.
    static int GetIntOrSetDefault(std::string_view key, int defaultValue);
    static float GetFloatOrSetDefault(std::string_view key, float defaultValue);
    static std::string GetStringOrSetDefault(std::string_view key, std::string_view defaultValue);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits to disk now.
    static void Save();
};

}  // namespace Kelvane::Utilities
