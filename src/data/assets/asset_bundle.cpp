/*
 * Reads and writes the bundle format, computes its check sum, and turns the asset mapping between
 * its stored and its working form. `Parse` copies each file into an in-memory `Resources`, which
 * `LoadAsync` asks until the bundle is unloaded. The mapping is stored as two lists of equal
 * length, joined into a map after restoring and filled again from the map before storing.
 */
#include "data/assets/asset_bundle.h"

#include <charconv>

namespace Kelvane::AssetManagement {

namespace {

// The line break belongs to the header, so a file that starts with `KVBUNDLE 10` does not pass for
// this one.
constexpr std::string_view Magic = "KVBUNDLE 1\n";

[[noreturn]] void Damaged(const std::string& what) {
    throw FormatError("Damaged asset bundle: " + what);
}

}  // namespace

// After the header, `a.txt`, a tab, `3`, a line break and `abc` give the file `a.txt` with three
// bytes. Contents are stepped over by length, so they may hold tabs and line breaks. A header with
// nothing after it is a valid, empty bundle.
std::shared_ptr<AssetBundle> AssetBundle::Parse(std::string_view bytes) {
    if (!bytes.starts_with(Magic)) Damaged("it does not start with the bundle header");
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    std::string_view rest = bytes.substr(Magic.size());
    while (!rest.empty()) {
        const std::size_t tab = rest.find('\t');
        const std::size_t end = rest.find('\n');
        // A tab beyond the line break belongs to later bytes, so this line has none of its own.
        if (tab == std::string_view::npos || end == std::string_view::npos || tab > end) {
            Damaged("a file's line has no name and length");
        }
        const std::string_view name = rest.substr(0, tab);
        const std::string_view lengthText = rest.substr(tab + 1, end - tab - 1);
        std::size_t length = 0;
        const auto [last, failed] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
        // The number must fill its field: `12x` stops at the `x` and is refused, as are a sign, a
        // space and a value too large for the type.
        if (failed != std::errc() || last != lengthText.data() + lengthText.size() || lengthText.empty()) {
            Damaged("the length of '" + std::string(name) + "' is not a number");
        }
        if (name.empty() || name.find('\0') != std::string_view::npos) Damaged("a file has no name");
        rest.remove_prefix(end + 1);
        // Compared with what is left, not added to a position, so a huge length cannot wrap round.
        if (length > rest.size()) Damaged("'" + std::string(name) + "' is cut short");
        bundle->resources.AddFile(name, std::string(rest.substr(0, length)));
        rest.remove_prefix(length);
    }
    return bundle;
}

std::string AssetBundle::Write(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string bytes(Magic);
    for (const auto& [name, contents] : files) bytes += name + "\t" + std::to_string(contents.size()) + "\n" + contents;
    return bytes;
}

std::shared_ptr<ResourceRequest> AssetBundle::LoadAsync(std::string_view name, std::string_view extension,
                                                        const TypeInfo& type) {
    if (unloaded) throw InvalidOperationError("The asset bundle has been unloaded");
    if (!extension.empty() && !resources.FindFile(name, "." + std::string(extension))) {
        // A name no file has: the request finishes with none.
        return resources.LoadAsync(std::string(name) + "." + std::string(extension), type);
    }
    return resources.LoadAsync(name, type);
}

void AssetBundle::Unload() {
    unloaded = true;
}

// Works bit by bit from the lowest, without a table. `0u - (crc & 1u)` is all ones for a set bit
// and zero otherwise, which applies the polynomial without a branch. Empty input gives 0, and
// `123456789` gives 0xCBF43926.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte above 127 could be negative and would flip the upper bits as
        // well.
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool IsSafeBundleName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char character : name) {
        const bool allowed = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                             (character >= '0' && character <= '9') || character == '_' || character == '-' ||
                             character == '.';
        if (!allowed) return false;
    }
    return true;
}

const AssetBundleManifest::Bundle* AssetBundleManifest::Find(std::string_view name) const {
    for (const Bundle& bundle : bundles) {
        if (bundle.name == name) return &bundle;
    }
    return nullptr;
}

void AssetBundleMapping::OnAfterRestoring() {
    // Cleared first, so that restoring a second time does not meet its own earlier names as
    // duplicates.
    assetBundleMapping.Clear();
    if (keyList.size() != valueList.size()) throw ArgumentError("Key and value lists do not match length");
    for (std::size_t index = 0; index < keyList.size(); ++index)
        assetBundleMapping.Add(keyList[index], valueList[index]);
}

void AssetBundleMapping::OnBeforeStoring() {
    keyList.clear();
    valueList.clear();
    // Both lists are filled in one pass, so equal indexes belong to the same asset.
    for (const auto& [key, value] : assetBundleMapping) {
        keyList.push_back(key);
        valueList.push_back(value);
    }
}

}  // namespace Kelvane::AssetManagement
