#pragma once

#include <functional>
#include <span>
#include <string>

#include "foundation/helpers/value_text.h"

namespace Kelvane {

/// Two values, with a fixed text form. Copies replace both.
template <class T1, class T2>
class Tuple {
public:
    Tuple(T1 item1, T2 item2) : item1(std::move(item1)), item2(std::move(item2)) {}

    std::string ToString() const { return "(item1=" + ValueText(item1) + ", item2=" + ValueText(item2) + ")"; }

    T1 item1;
    T2 item2;
};

struct DictionaryExtensions {
    /// "{{key, value}, ...}" in the map's order.
    template <class Map>
    static std::string ToLogString(const Map& dictionary) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, value] : dictionary) {
            if (!first) text += ", ";
            text += "{" + ValueText(key) + ", " + ValueText(value) + "}";
            first = false;
        }
        return text + "}";
    }
};

}  // namespace Kelvane

namespace Kelvane::Legacy::Linq {

/// A binary search with a comparison between the key and an element (negative when the key comes first). The index
/// of an equal element, or the complement of where the key belongs.
struct IEnumerableBinarySearch {
    template <class T, class Key>
    static std::int32_t BinarySearch(std::span<const T> elements, const Key& key,
                                     const std::function<std::int32_t(const Key&, const T&)>& comparer) {
        if (elements.empty()) return -1;
        return BinarySearch(elements, key, 0, static_cast<std::int32_t>(elements.size()) - 1, comparer);
    }

    /// Between the two indices, both included; throws `OutOfRangeError` when they cross.
    template <class T, class Key>
    static std::int32_t BinarySearch(std::span<const T> elements, const Key& key, std::int32_t minIndex,
                                     std::int32_t maxIndex,
                                     const std::function<std::int32_t(const Key&, const T&)>& comparer) {
        if (maxIndex < minIndex) {
            throw OutOfRangeError("Cannot perform a binary-search when maxIndex < minIndex, minIndex=" +
                                  std::to_string(minIndex) + ", maxIndex=" + std::to_string(maxIndex));
        }
        const auto at = [&](std::int32_t index) -> const T& { return elements[static_cast<std::size_t>(index)]; };
        if (comparer(key, at(minIndex)) < 0) return ~minIndex;
        if (comparer(key, at(maxIndex)) > 0) return -maxIndex - 2;
        while (true) {
            const std::int32_t mid = minIndex + (maxIndex - minIndex) / 2;
            const std::int32_t order = comparer(key, at(mid));
            if (order == 0) return mid;
            if (order < 0) {
                if (minIndex >= mid) break;
                maxIndex = mid - 1;
            } else {
                const std::int32_t previousMax = maxIndex;
                minIndex = mid + 1;
                if (mid >= previousMax) break;
            }
        }
        return ~minIndex;
    }
};

}  // namespace Kelvane::Legacy::Linq
