#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/async/async_operation.h"

namespace Kelvane {

/// Text known to hold standard Base64 (with padding, no line breaks).
class Base64String {
public:
    explicit Base64String(std::string text = {}) : text(std::move(text)) {}
    explicit Base64String(std::span<const std::uint8_t> bytes);
    static Base64String FromString(std::string text) { return Base64String(std::move(text)); }
    static Base64String FromBytes(std::span<const std::uint8_t> bytes) { return Base64String(bytes); }

    const std::string& ToString() const { return text; }
    /// Throws `FormatError` when the text is not Base64.
    std::vector<std::uint8_t> ToBytes() const;

private:
    std::string text;
};

struct StringExtensions {
    /// "maxBits" becomes "Max Bits": the first letter upper-cased, a blank before each further capital A to Z.
    static std::string ConvertCamelCaseToHumanReadable(std::string_view text);
    static std::string Replace(std::string_view input, const std::function<bool(char)>& predicate, char replacement);
    static std::string Replace(std::string_view input, const std::unordered_map<char, char>& mapping);
};

/// Query parameters, neither escaped nor unescaped.
struct UriExtensions {
    /// The value after "prefix=" in the URI's query; false and empty when there is none.
    static bool GetQuery(std::string_view uri, std::string_view prefix, std::string& value);
};

/// The query of a URI being built, held with its leading "?".
struct UriBuilder {
    std::string query;
};

struct UriBuilderExtensions {
    static void AppendQuery(UriBuilder& builder, std::string_view query);
    static void AppendQuery(UriBuilder& builder, std::string_view prefix, std::string_view value);
};

/// Tests on the exact type of a boxed value.
struct ObjectExtensions {
    static bool IsIntegerNumber(const std::any& value);
    static bool IsRealNumber(const std::any& value);
    static bool IsNumber(const std::any& value) { return IsIntegerNumber(value) || IsRealNumber(value); }
};

/// A timing probe. Nothing implements it: the probes measure nothing here.
class IPerformanceCounterHandle : public IHandle, public IDisposable {
public:
    virtual std::string FullName() const = 0;
    virtual Duration GetDuration() const = 0;
};

struct PerformanceCounterHelper {
    static inline LogType performanceCounterLogType = LogType::Log;
    static std::shared_ptr<IPerformanceCounterHandle> BeginTiming(std::string_view /*name*/) { return nullptr; }
    static std::shared_ptr<IPerformanceCounterHandle> BeginTiming(
        const std::shared_ptr<IPerformanceCounterHandle>& /*parent*/, std::string_view /*name*/) {
        return nullptr;
    }
    static void EndTiming(const std::shared_ptr<IPerformanceCounterHandle>& /*handle*/) {}
};

}  // namespace Kelvane
