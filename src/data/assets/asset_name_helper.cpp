/*
 * Compares and rewrites asset names part by part, a part being what lies between underscores. For
 * a comparison the name is lowered and split and the components are lowered, so the rules work on
 * whole parts: "button" does not match "buttons". The form that takes a list of rules applies the
 * single-rule form to them in turn, and substitution walks the parts itself so that it can keep
 * their case. No state is kept between calls.
 */
#include "data/assets/asset_name_helper.h"

#include <algorithm>
#include <set>

#include "engine/core/errors.h"
#include "engine/core/text.h"

namespace Kelvane {

namespace {

std::vector<std::string> Lowered(std::span<const std::string> components) {
    std::vector<std::string> lowered;
    for (const std::string& component : components) lowered.push_back(Engine::ToLowerAscii(component));
    return lowered;
}

bool StartsWithParts(const std::vector<std::string>& parts, const std::vector<std::string>& components) {
    return components.size() <= parts.size() && std::equal(components.begin(), components.end(), parts.begin());
}

bool EndsWithParts(const std::vector<std::string>& parts, const std::vector<std::string>& components) {
    return components.size() <= parts.size() && std::equal(components.rbegin(), components.rend(), parts.rbegin());
}

}  // namespace

bool AssetNameHelper::CompareAssetName(std::string_view assetName, CompareRule compareRule,
                                       std::span<const std::string> nameComponents) {
    if (nameComponents.empty()) throw Engine::ArgumentError("There must be at least one name component");
    // Components are lowered but not split, so one that itself contains "_" equals no part.
    const std::vector<std::string> components = Lowered(nameComponents);
    const std::vector<std::string> parts = Engine::Split(Engine::ToLowerAscii(assetName), '_');
    switch (compareRule) {
        case CompareRule::AnyOrder: {
            // Repeated parts count once: "ui_ui_button" with {"ui", "button"} gives 2 matches for
            // 2 components. A repeated component cannot be satisfied, since {"ui", "ui"} gets at
            // most 1 match for 2.
            const std::set<std::string> distinct(parts.begin(), parts.end());
            const auto matching = std::count_if(distinct.begin(), distinct.end(), [&](const std::string& part) {
                return std::find(components.begin(), components.end(), part) != components.end();
            });
            return static_cast<std::size_t>(matching) == components.size();
        }
        case CompareRule::MustMatchOrder: {
            if (components.size() < 2) return false;
            // Only the last occurrence of the first component is tried. For "a_b_a_c" the start is
            // index 2, so {"a", "c"} matches, while {"a", "b"} does not although it occurs
            // earlier.
            const auto last = std::find(parts.rbegin(), parts.rend(), components.front());
            if (last == parts.rend()) return false;
            const auto start = static_cast<std::size_t>(parts.rend() - last - 1);
            // The equality check below takes no end for the parts, so this bound keeps it from
            // reading past them.
            if (start + 1 >= parts.size() || start + components.size() > parts.size()) return false;
            return std::equal(components.begin() + 1, components.end(),
                              parts.begin() + static_cast<std::ptrdiff_t>(start) + 1);
        }
        case CompareRule::MustMatchOrderFromStart: return StartsWithParts(parts, components);
        case CompareRule::MustNotMatchOrderFromStart: return !StartsWithParts(parts, components);
        case CompareRule::EndsWith: return EndsWithParts(parts, components);
        case CompareRule::MustNotEndWith: return !EndsWithParts(parts, components);
    }
    return false;
}

bool AssetNameHelper::CompareAssetName(std::string_view assetName, std::span<const CompareInfo> compareInfos) {
    // Stops at the first rule that fails, so a later rule without components throws only if it is
    // reached.
    return std::all_of(compareInfos.begin(), compareInfos.end(), [&](const CompareInfo& info) {
        return CompareAssetName(assetName, info.compareRule, info.nameComponents);
    });
}

std::string AssetNameHelper::SubstituteAssetName(std::string_view assetName, std::string_view fromComponent,
                                                 std::string_view toComponent) {
    const std::vector<std::string> parts = Engine::Split(assetName, '_');
    const std::vector<std::string> pattern = Engine::Split(Engine::ToLowerAscii(fromComponent), '_');
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < parts.size();) {
        // Runs are taken from the left and do not overlap: replacing "a_a" with "b" in "a_a_a"
        // gives "b_a". The replacement is not searched again, so it may contain the pattern.
        const bool matches = parts.size() - at >= pattern.size() &&
                             std::equal(pattern.begin(), pattern.end(), parts.begin() + static_cast<std::ptrdiff_t>(at),
                                        [](const std::string& wanted, const std::string& part) {
                                            return Engine::ToLowerAscii(part) == wanted;
                                        });
        if (matches) {
            pieces.emplace_back(toComponent);
            at += pattern.size();
        } else {
            pieces.push_back(parts[at++]);
        }
    }
    return Engine::Join(pieces, "_");
}

}  // namespace Kelvane
