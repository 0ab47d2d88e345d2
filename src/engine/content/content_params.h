#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/content_node.h"

namespace Engine {

/// The parameters in force while a content file is read: `$name` as a whole value and `${name}` inside a text or a key
/// stand for them. A scope may sit inside another, whose parameters it can hide.
class ContentParams {
public:
    ContentParams() = default;
    explicit ContentParams(const ContentParams* outer) : outer(outer) {}

    /// A file's declared `params` with their defaults, overridden by the placing file's `with`. A value in `with` that
    /// the file does not declare is logged.
    static ContentParams Declare(const ContentNode* declared, const ContentNode* given);

    void Set(std::string name, ContentNode value);
    const ContentNode* Find(std::string_view name) const;

    /// Replaces the parameters in the node and all below it, except below the keys `skipped` of a map. A key whose
    /// parameter is `~` is left out. An unknown parameter is logged and left as written.
    void Substitute(ContentNode& node, std::initializer_list<std::string_view> skipped = {}) const;

private:
    /// False when the node is to be left out.
    bool Replace(ContentNode& node, std::initializer_list<std::string_view> skipped, bool top) const;
    std::string Interpolate(const ContentNode& at, const std::string& text) const;

    std::vector<std::pair<std::string, ContentNode>> values;
    const ContentParams* outer = nullptr;
};

/// Lays `patch` over `base`: maps are merged key by key, as deep as they go; any other value replaces what was there.
/// A tag on the patch replaces the base's.
void MergeContent(ContentNode& base, const ContentNode& patch);

}  // namespace Engine
