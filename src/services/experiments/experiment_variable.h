#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/enumeration.h"
#include "engine/core/format.h"
#include "engine/core/maths.h"
#include "engine/core/text.h"
#include "foundation/engine_names.h"

namespace Template {

/// One named tuning value, seen without its type: what an experiment sets as text.
class IVariable {
public:
    virtual ~IVariable() = default;
    virtual const std::string& Id() const = 0;
    /// Parses the text into the value; false, with the value unchanged, when the kind does not accept it.
    virtual bool SetValue(std::string_view stringValue) = 0;
    /// `SetValue`, then stores the text unchanged as the override of later starts when it was accepted.
    virtual bool SetAndStoreValue(std::string_view stringValue) = 0;
    virtual std::string StringValue() const = 0;
    /// Empties the stored override; the value stays until the next start.
    virtual void ClearStoredValue() = 0;
};

/// The typed view through which the template and the game read a variable.
template <class T>
class IVariableOf : public IVariable {
public:
    virtual const T& Value() const = 0;
    /// The last `SetAndStoreValue` accepted its text.
    virtual bool Set() const = 0;
};

namespace Detail {

/// Where the override of a variable is stored: "StoredExperiments" and the key, joined directly.
std::string StoredExperimentKey(std::string_view id);
std::string_view StoredExperimentText(std::string_view id);
void StoreExperimentText(std::string_view id, std::string_view text);

}  // namespace Detail

// The kinds of variable. `Parse` reads what `SetValue` accepts, `ReadStored` an override, `Text` the value. Numbers are
// always read and written in the invariant form, whatever the player's culture.

struct IntegerKind {
    using Value = int;
    static std::optional<int> Parse(std::string_view text);
    static std::optional<int> ReadStored(std::string_view text) { return Parse(text); }
    static std::string Text(int value);
};

struct DoubleKind {
    using Value = double;
    static std::optional<double> Parse(std::string_view text);
    static std::optional<double> ReadStored(std::string_view text) { return Parse(text); }
    static std::string Text(double value);
};

/// "true", "1", "yes" or "on", and "false", "0", "no" or "off", in any letter case.
struct BooleanKind {
    using Value = bool;
    static std::optional<bool> Parse(std::string_view text);
    static std::optional<bool> ReadStored(std::string_view text) { return Parse(text); }
    static std::string Text(bool value) { return value ? "True" : "False"; }
};

/// A member's name in any letter case, or the number of a member.
template <class E>
struct EnumerationKind {
    using Value = E;
    static std::optional<E> Parse(std::string_view text) {
        if (auto named = ParseEnum<E>(Trim(text))) return named;
        const std::optional<std::int64_t> number = ParseInt64(text);
        if (!number || !FindEnumerator(Enumerators<E>(), *number)) return std::nullopt;
        return static_cast<E>(*number);
    }
    static std::optional<E> ReadStored(std::string_view text) { return Parse(text); }
    static std::string Text(E value) { return std::string(EnumName(value)); }
};

/// Two floats, "120, 50" or "(120, 50)". A stored override that does not read counts as (0, 0).
struct Vector2Kind {
    using Value = Vector2;
    static std::optional<Vector2> Parse(std::string_view text);
    static std::optional<Vector2> ReadStored(std::string_view text) { return Parse(text).value_or(Vector2(0, 0)); }
    /// "(60.0, 30.0)".
    static std::string Text(Vector2 value);
};

/// A variable of one kind. It takes its stored override, when one is present and readable, else its default.
template <class Kind>
class Variable final : public IVariableOf<typename Kind::Value> {
public:
    using T = typename Kind::Value;

    Variable(std::string id, T defaultValue) : id(std::move(id)), value(std::move(defaultValue)) {
        const std::string_view stored = Detail::StoredExperimentText(this->id);
        if (stored.empty()) return;
        if (std::optional<T> read = Kind::ReadStored(stored)) value = *read;
    }

    const T& Value() const override { return value; }
    const std::string& Id() const override { return id; }
    bool Set() const override { return set; }

    bool SetValue(std::string_view stringValue) override {
        std::optional<T> parsed = Kind::Parse(stringValue);
        if (!parsed) return false;
        value = std::move(*parsed);
        return true;
    }
    bool SetAndStoreValue(std::string_view stringValue) override {
        set = SetValue(stringValue);
        if (set) Detail::StoreExperimentText(id, stringValue);
        return set;
    }
    std::string StringValue() const override { return Kind::Text(value); }
    void ClearStoredValue() override { Detail::StoreExperimentText(id, ""); }

private:
    std::string id;
    T value;
    bool set = false;
};

}  // namespace Template
