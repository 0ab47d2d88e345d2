#pragma once

#include <string>
#include <utility>

#include "foundation/engine_names.h"

namespace Kelvane {

/// Always written and read by JSON, even when not public or read-only.
struct SerialiseIncludeAttribute : Marker {};

/// Included, under that JSON name.
struct SerialiseNameAttribute : SerialiseIncludeAttribute {
    explicit SerialiseNameAttribute(std::string propertyName) : Name(std::move(propertyName)) {}
    std::string Name;
};

/// Included, and an enumeration written as its member's name (lower-cased when asked), under `Name` unless empty.
struct SerialiseEnumerationAsStringAttribute : SerialiseIncludeAttribute {
    explicit SerialiseEnumerationAsStringAttribute(std::string propertyName = {}, bool forceLowerCase = false)
        : Name(std::move(propertyName)), LowerCase(forceLowerCase) {}
    std::string Name;
    bool LowerCase;
};

/// Never written or read.
struct SerialiseIgnoreAttribute : Marker {};

/// On a class: only the members marked include are written.
struct SerialiseOptInAttribute : Marker {};

}  // namespace Kelvane

/// Marks the constructor meant for reading. Nothing reads it.
struct SerialiseConstructorAttribute : Engine::Marker {};
