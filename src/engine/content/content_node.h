#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"

namespace Engine {

/// A mistake in a content file. The message starts with "file:line: ".
struct ContentError : FormatError {
    using FormatError::FormatError;
};

/// A value in a content file, which remembers where it was written. The typed readers throw `ContentError`.
class ContentNode {
public:
    enum class Kind { Null, Scalar, List, Map };

    /// One YAML document, in UTF-8. Throws `ContentError`, also for aliases that contain themselves or repeat
    /// without bound.
    static ContentNode ParseYaml(const std::string& text, std::string fileName);
    /// A list with a map for each line after the header, in UTF-8. Every line has a cell for each column; empty cells
    /// are left out, a header "a.b" nests, and lines that start with '#' are comments. Throws `ContentError`.
    static ContentNode ParseCsv(std::string_view text, std::string fileName);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    /// A map's value for the key, or null.
    const ContentNode* Find(std::string_view wanted) const;
    ContentNode* Find(std::string_view wanted);
    const ContentNode& At(std::string_view wanted) const;
    /// Replaces or adds a map's value.
    ContentNode& Set(std::string_view wanted, ContentNode value);
    void Remove(std::string_view wanted);
    /// An empty node of that kind, placed where this one is.
    ContentNode Blank(Kind blankKind) const;

    const std::string& AsText() const;
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;
    float AsFloat() const;
    /// The items of a list or of a map; none for a null.
    const std::vector<ContentNode>& AsList() const;
    const std::vector<ContentNode>& AsMap() const;

    /// "file:line".
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view message) const;
    /// Fails with "expected ..., found ...".
    [[noreturn]] void Expected(std::string_view what) const;

    Kind kind = Kind::Null;
    std::string key;  ///< In the enclosing map.
    std::string tag;  ///< "Lamp" for `!Lamp`.
    std::string text;
    std::vector<ContentNode> items;
    std::shared_ptr<const std::string> file;
    int line = 0;
};

}  // namespace Engine
