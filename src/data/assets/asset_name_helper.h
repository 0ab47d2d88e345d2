#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enumeration.h"

namespace Kelvane {

/// Asset names made of parts joined by "_", such as ui_button_large, compared and rewritten without regard to case.
struct AssetNameHelper {
    enum class CompareRule {
        AnyOrder,
        MustMatchOrder,
        MustMatchOrderFromStart,
        MustNotMatchOrderFromStart,
        EndsWith,
        MustNotEndWith
    };
    BOOST_DESCRIBE_NESTED_ENUM(CompareRule, AnyOrder, MustMatchOrder, MustMatchOrderFromStart,
                               MustNotMatchOrderFromStart, EndsWith, MustNotEndWith)

    struct CompareInfo {
        CompareInfo(CompareRule initialCompareRule, std::vector<std::string> initialNameComponents)
            : compareRule(initialCompareRule), nameComponents(std::move(initialNameComponents)) {}
        CompareRule compareRule;
        std::vector<std::string> nameComponents;
    };

    /// Throws `ArgumentError` without components. `AnyOrder`: every component is one of the parts, each once.
    /// `MustMatchOrder`: at least two components follow one another from the last part that equals the first, which
    /// is not the last part. `MustMatchOrderFromStart` and `EndsWith`: the first or last parts are the components, in
    /// order; the two `MustNot` rules are their opposites.
    static bool CompareAssetName(std::string_view assetName, CompareRule compareRule,
                                 std::span<const std::string> nameComponents);
    static bool CompareAssetName(std::string_view assetName, std::span<const std::string> nameComponents) {
        return CompareAssetName(assetName, CompareRule::AnyOrder, nameComponents);
    }
    /// Every one holds; true for none.
    static bool CompareAssetName(std::string_view assetName, std::span<const CompareInfo> compareInfos);
    /// Each run of parts that equals the parts of `fromComponent` becomes `toComponent`; the other parts keep their
    /// case.
    static std::string SubstituteAssetName(std::string_view assetName, std::string_view fromComponent,
                                           std::string_view toComponent);
};

}  // namespace Kelvane
