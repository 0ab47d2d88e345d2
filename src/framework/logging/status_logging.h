#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/helpers/flags.h"
#include "framework/manager.h"

namespace Kelvane {

/// Where status for crash reports goes.
class IStatusLogging {
public:
    virtual ~IStatusLogging() = default;
    /// An absent value removes the key.
    virtual void SetKeyValue(const std::string& key, std::optional<std::string> value) = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void SetUserIdentifier(const std::string& userId) = 0;
    virtual void SetUsername(const std::string& username) = 0;
    virtual void SetUserEmailAddress(const std::string& emailAddress) = 0;
};

/// Keeps status in memory only.
class DummyStatusLogging final : public IStatusLogging, public IDebugLogType {
public:
    void SetKeyValue(const std::string& key, std::optional<std::string> value) override;
    void Log(const std::string&) override {}
    void SetUserIdentifier(const std::string& userId) override { userIdentifier = userId; }
    void SetUsername(const std::string& value) override { username = value; }
    void SetUserEmailAddress(const std::string& emailAddress) override { userEmailAddress = emailAddress; }
    void Dump() const {}

    const OrderedMap<std::string, std::string>& ValuesByKey() const { return valuesByKey; }

private:
    OrderedMap<std::string, std::string> valuesByKey;
    std::string userIdentifier, username, userEmailAddress;
};

/// Passes status on to its handler, which its first activation makes.
class StatusLoggingManager final : public Manager, public IStatusLogging {
public:
    static void Describe(TypeBuilder<StatusLoggingManager>& type) { type.Base<Manager>(); }

    void OnActivate(bool firstActivation) override;
    void SetKeyValue(const std::string& key, std::optional<std::string> value) override {
        Handler().SetKeyValue(key, std::move(value));
    }
    void Log(const std::string& message) override { Handler().Log(message); }
    void SetUserIdentifier(const std::string& userId) override { Handler().SetUserIdentifier(userId); }
    void SetUsername(const std::string& username) override { Handler().SetUsername(username); }
    void SetUserEmailAddress(const std::string& emailAddress) override { Handler().SetUserEmailAddress(emailAddress); }

private:
    IStatusLogging& Handler() const { return Require(handler); }
    std::shared_ptr<IStatusLogging> handler;
};

}  // namespace Kelvane

/// A manager that may own pointer input at the moment; the touch manager asks every one before it treats a touch as
/// a touch of the world.
class IInputHandlerManager {
public:
    virtual ~IInputHandlerManager() = default;
    virtual bool IsHandlingInput() const = 0;
    virtual bool IsHandlingInput(std::int32_t pointerId) const = 0;
};

namespace Kelvane {

/// The debug menu's manager. The menu never owns pointer input, and its markers are read by nobody.
class DebugManager final : public Manager, public IInputHandlerManager {
public:
    static void Describe(TypeBuilder<DebugManager>& type) { type.Base<Manager>(); }

    enum class OptionFlag : std::int32_t { None = 0, HideValue = 1, UseSubOption = 2, CloseWhenPressed = 4 };

    struct OptionAttribute : Marker {
        std::string Name;
        OptionFlag Flags = OptionFlag::None;
        std::string ToggleName;
    };
    struct RangeAttribute : Marker {
        float Minimum = 0, Maximum = 0;
    };
    struct EditFieldAttribute : Marker {
        std::string Title;
        std::int32_t MaximumCharacters = 0;
    };

    const std::string& Title() const { return title; }
    void SetTitle(std::string value) { title = std::move(value); }
    void RegisterObject(const void* /*debugObject*/, std::string_view /*debugObjectName*/) {}
    void UnregisterObject(const void* /*debugObject*/) {}
    bool IsHandlingInput() const override { return false; }
    bool IsHandlingInput(std::int32_t) const override { return false; }
    void HandleStandardInput() {}

private:
    std::string title;
};
KELVANE_FLAGS(DebugManager::OptionFlag);

}  // namespace Kelvane
