/*
 * Keeps named content values and writes them into a tree of nodes wherever a `$` name stands for
 * one; it also lays one tree over another. Declare builds a scope from the defaults and the values
 * given for them, and Substitute walks a node through Replace, which looks names up with Find and
 * leaves mixed texts to Interpolate. Errors in parameters are logged with the place of the node,
 * and the walk goes on. MergeContent uses no parameters.
 */
#include "engine/content/content_params.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

namespace {

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

/// The parameter that a whole text stands for: "$name" or "${name}"; empty when it is not one.
std::string_view WholeParameter(std::string_view text) {
    if (text.size() < 2 || text[0] != '$') return {};
    std::string_view name = text.substr(1);
    // Braces are taken off only as a pair. "${a}${b}" becomes "a}${b", which is no name, so it is
    // left to Interpolate; "$5" fails too, since a name cannot start with a digit.
    if (name.starts_with('{') && name.ends_with('}')) name = name.substr(1, name.size() - 2);
    if (name.empty() || !IsNameStart(name[0]) || !std::all_of(name.begin(), name.end(), IsNameChar)) return {};
    return name;
}

}  // namespace

ContentParams ContentParams::Declare(const ContentNode* declared, const ContentNode* given) {
    ContentParams params;
    if (declared) {
        try {
            for (const ContentNode& entry : declared->AsMap()) params.Set(entry.key, entry);
        } catch (const ContentError& error) {
            Log::Error(error.what());
        }
    }
    if (!given) return params;
    try {
        for (const ContentNode& entry : given->AsMap()) {
            // The scope being built has no outer one, so Find sees declared names only. A default
            // of `~` still counts as declared, because Find then returns a null node and not a
            // null pointer.
            if (!params.Find(entry.key)) {
                Log::Error(fmt::format("{}: there is no parameter '{}' to set", entry.Where(), entry.key));
                continue;
            }
            params.Set(entry.key, entry);
        }
    } catch (const ContentError& error) {
        Log::Error(error.what());
    }
    return params;
}

void ContentParams::Set(std::string name, ContentNode value) {
    // The node arrives with the parameter's name as its key, which must not travel with the value
    // to where it is used.
    value.key.clear();
    for (auto& [existing, old] : values) {
        if (existing == name) {
            old = std::move(value);
            return;
        }
    }
    values.emplace_back(std::move(name), std::move(value));
}

// The pointer leads into `values`, here or in an outer scope, so a later Set on that scope may
// leave it dangling. A null value set here hides an outer one of the same name.
const ContentNode* ContentParams::Find(std::string_view name) const {
    for (const auto& [existing, value] : values) {
        if (existing == name) return &value;
    }
    return outer ? outer->Find(name) : nullptr;
}

void ContentParams::Substitute(ContentNode& node, std::initializer_list<std::string_view> skipped) const {
    if (!Replace(node, skipped, true)) {
        // A whole document or entry that stands for nothing is nothing, keeping its place.
        node = node.Blank(ContentNode::Kind::Null);
    }
}

bool ContentParams::Replace(ContentNode& node, std::initializer_list<std::string_view> skipped, bool top) const {
    switch (node.kind) {
        case ContentNode::Kind::Null: return true;
        case ContentNode::Kind::Scalar: {
            if (node.text.find('$') == std::string::npos) return true;
            if (const std::string_view name = WholeParameter(node.text); !name.empty()) {
                const ContentNode* value = Find(name);
                if (!value) {
                    Log::Error(fmt::format("{}: there is no parameter '{}'", node.Where(), name));
                    return true;
                }
                std::string key = std::move(node.key);
                // The whole node is copied, so a parameter can stand for a map or a list. The copy
                // is not searched for parameters in its turn, and the key of the place it fills is
                // kept.
                node = *value;
                node.key = std::move(key);
                return !node.IsNull();
            }
            node.text = Interpolate(node, node.text);
            return true;
        }
        case ContentNode::Kind::List:
            // The result is ignored: an item whose parameter is `~` stays as a null, so the items
            // after it keep their positions.
            for (ContentNode& item : node.items) Replace(item, {}, false);
            return true;
        case ContentNode::Kind::Map: {
            std::vector<ContentNode> kept;
            kept.reserve(node.items.size());
            for (ContentNode& item : node.items) {
                if (item.key.find('$') != std::string::npos) {
                    if (const std::string_view name = WholeParameter(item.key); !name.empty()) {
                        const ContentNode* value = Find(name);
                        if (value && value->IsNull()) continue;
                        if (value && value->IsScalar()) item.key = value->text;
                    }
                    if (item.key.find("${") != std::string::npos) item.key = Interpolate(item, item.key);
                }
                // Compared after the key's own parameters are replaced, and only for the topmost
                // map. A skipped entry is kept with its value untouched.
                const bool skip = top && std::find(skipped.begin(), skipped.end(), item.key) != skipped.end();
                if (!skip && !Replace(item, {}, false)) continue;
                kept.push_back(std::move(item));
            }
            node.items = std::move(kept);
            return true;
        }
    }
    return true;
}

// Scans from left to right and does not look again at what it has put in. With a = x and b = `~`,
// "${a}-${b}" gives "x-". A "${" without a closing brace ends the scan and stays as text.
std::string ContentParams::Interpolate(const ContentNode& at, const std::string& text) const {
    std::string result;
    std::size_t from = 0;
    while (true) {
        const std::size_t start = text.find("${", from);
        const std::size_t end = start == std::string::npos ? start : text.find('}', start);
        if (end == std::string::npos) break;
        result.append(text, from, start - from);
        const std::string name = text.substr(start + 2, end - start - 2);
        const ContentNode* value = Find(name);
        if (!value) {
            Log::Error(fmt::format("{}: there is no parameter '{}'", at.Where(), name));
            result.append(text, start, end + 1 - start);
        } else if (value->IsScalar()) {
            result += value->text;
        } else if (!value->IsNull()) {
            Log::Error(
                fmt::format("{}: expected the parameter '{}' to be a single value inside a text", at.Where(), name));
        }
        from = end + 1;
    }
    result.append(text, from);
    return result;
}

void MergeContent(ContentNode& base, const ContentNode& patch) {
    // Maps of different tags are not merged, since the fields of one class need not exist in the
    // other. A patch without a tag keeps the base's.
    const bool retagged = !patch.tag.empty() && patch.tag != base.tag;
    if (!patch.IsMap() || !base.IsMap() || retagged) {
        std::string key = std::move(base.key);
        base = patch;
        base.key = std::move(key);
        return;
    }
    // {a: 1, b: {c: 2, d: 3}} under {b: {c: 5}, e: 7} gives {a: 1, b: {c: 5, d: 3}, e: 7}: known
    // keys keep their place and new ones go to the end.
    for (const ContentNode& item : patch.items) {
        if (ContentNode* existing = base.Find(item.key)) {
            MergeContent(*existing, item);
        } else {
            base.items.push_back(item);
        }
    }
}

}  // namespace Engine
