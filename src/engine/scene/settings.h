#pragma once

#include <string>

#include "engine/core/ordered_map.h"

namespace Engine {

/// Named values that configure one run: the defaults of the resource "settings", then the command line's. An absent
/// one reads as empty or as the fallback; one that is not of the kind asked for throws `FormatError`.
class Settings {
public:
    bool Has(std::string_view key) const { return values.Contains(key); }
    void Set(std::string key, std::string value) { values.Set(std::move(key), std::move(value)); }

    std::string Text(std::string_view key) const;
    bool Flag(std::string_view key, bool fallback = false) const;
    double Number(std::string_view key, double fallback = 0) const;

private:
    OrderedMap<std::string, std::string> values;
};

}  // namespace Engine
