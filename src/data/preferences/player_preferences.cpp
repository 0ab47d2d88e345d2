/*
 * Forwards each call to the application's `Preferences` service and holds no state of its own. The
 * plain getters go through `Holding`, which throws when the key is missing; the getters with a
 * default go straight to the store, which answers with the given value instead.
 */
#include "data/preferences/player_preferences.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/platform/preferences.h"
#include "engine/scene/application.h"

namespace Kelvane::Utilities {

namespace {

Engine::Preferences& Store() {
    return Engine::App().Service<Engine::Preferences>();
}

/// The store, once the key is known to be there.
Engine::Preferences& Holding(std::string_view key) {
    // Fetched once, so the check and the caller's read use the same store.
    Engine::Preferences& store = Store();
    if (!store.HasKey(key)) {
        throw Engine::KeyNotFoundError(fmt::format("Key [{}] was not found in the player preferences!", key));
    }
    return store;
}

}  // namespace

int PlayerPreferences::GetInt(std::string_view key) {
    return Holding(key).GetInt(key);
}

float PlayerPreferences::GetFloat(std::string_view key) {
    return Holding(key).GetFloat(key);
}

std::string PlayerPreferences::GetString(std::string_view key) {
    // Copied into a string of the caller's own, so a later change to the store does not reach it.
    return std::string(Holding(key).GetString(key));
}

int PlayerPreferences::GetIntOrSetDefault(std::string_view key, int defaultValue) {
    // There is no `HasKey` check and no write here: a missing key stays missing, and the next call
    // may give another default.
    return Store().GetInt(key, defaultValue);
}

float PlayerPreferences::GetFloatOrSetDefault(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string PlayerPreferences::GetStringOrSetDefault(std::string_view key, std::string_view defaultValue) {
    return std::string(Store().GetString(key, defaultValue));
}

void PlayerPreferences::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

void PlayerPreferences::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void PlayerPreferences::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool PlayerPreferences::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPreferences::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void PlayerPreferences::DeleteAll() {
    Store().DeleteAll();
}

void PlayerPreferences::Save() {
    Store().Save();
}

}  // namespace Kelvane::Utilities
