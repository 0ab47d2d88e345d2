/*
 * Loads rows of translations and looks texts up by key and language. `ReadRow` fills a row from
 * content, each row's `Map` indexes its languages, and the storage's `Map` indexes the rows by
 * pointing at those row maps. `SetLanguage` has to come before `Translate`, which walks from the
 * chosen language to en-us. Lookups match ids exactly, which is why lower case is demanded on
 * reading and applied in `SetLanguage`.
 */
#include "data/localisation/localisation_data_storage.h"

#include "data/localisation/localisation_helper.h"
#include "engine/content/content_node.h"
#include "engine/content/content_reader.h"
#include "engine/core/text.h"

namespace Kelvane::DataManagement {

namespace {

bool IsLowerCase(std::string_view text) {
    return Engine::ToLowerAscii(text) == text;
}

}  // namespace

void LocalisationDataStorageNode::Describe(TypeBuilder<LocalisationDataStorageNode>& type) {
    type.Base<DataStorageNode>()
        .Field("key", &LocalisationDataStorageNode::key, ColumnAttribute("Key"), PrefixAttribute("loc_{Sheet}_"))
        .Field("localisationList", &LocalisationDataStorageNode::localisationList, ColumnRangeAttribute("en-GB"))
        .Reads(&LocalisationDataStorageNode::ReadRow);
}

bool LocalisationDataStorageNode::ReadRow(LocalisationDataStorageNode& row, const ContentNode& node, ContentReader&) {
    // The short form, a sheet's line or a map of its own: "key" and one entry per language.
    if (!node.IsMap() || node.Find("localisationList")) return false;
    std::vector<std::string> mistakes;
    for (const ContentNode& entry : node.AsMap()) {
        if (entry.key == "key") {
            row.key = entry.AsText();
            if (!IsLowerCase(row.key)) mistakes.push_back(fmt::format("the key '{}' in lower case", row.key));
            continue;
        }
        row.localisationList.push_back({entry.key, entry.AsText()});
        // The entry is kept in the spelling it came with, so a lone "en-US" is listed twice among
        // the mistakes: for its case and for the missing en-us.
        if (!IsLowerCase(entry.key)) mistakes.push_back(fmt::format("the language '{}' in lower case", entry.key));
    }
    // The key and the languages can stand in any order, so this waits until the loop has seen them
    // all.
    const bool hasDefault = std::any_of(row.localisationList.begin(), row.localisationList.end(),
                                        [](const Localisation& entry) { return entry.language == "en-us"; });
    if (!hasDefault) mistakes.push_back(fmt::format("a text in en-us for '{}'", row.key));
    // The row keeps what was read; the mistakes are reported together.
    if (!mistakes.empty()) node.Fail("expected " + Engine::Join(mistakes, " and "));
    return true;
}

const OrderedMap<std::string, std::string>& LocalisationDataStorageNode::Map() const {
    if (!cachedMap) {
        OrderedMap<std::string, std::string> map;
        for (const Localisation& entry : localisationList) map.Add(entry.language, entry.translation);
        cachedMap = std::move(map);
    }
    return *cachedMap;
}

const OrderedMap<std::string, const OrderedMap<std::string, std::string>*>& LocalisationDataStorage::Map() const {
    if (!cachedMap) {
        OrderedMap<std::string, const OrderedMap<std::string, std::string>*> map;
        // Keeps pointers into the rows' own cached maps, so this map is valid only while those
        // rows live.
        for (const auto& row : GetDataStorage<LocalisationDataStorageNode>()) map.Add(row->Key(), &row->Map());
        cachedMap = std::move(map);
    }
    return *cachedMap;
}

void LocalisationDataStorage::SetLanguage(std::string_view languageCode) {
    language = Engine::ToLowerAscii(languageCode);
}

std::string LocalisationDataStorage::GetFallbackLanguageCode(std::string_view languageCode) {
    if (languageCode == DefaultLanguage) {
        throw InvalidOperationError("Trying to get the fallback language for the default language");
    }
    const auto dash = languageCode.rfind('-');
    return dash == std::string_view::npos ? std::string(DefaultLanguage) : std::string(languageCode.substr(0, dash));
}

std::string LocalisationDataStorage::Translate(std::string_view key) const {
    if (!language || language->empty()) throw InvalidOperationError("The language has not been set");
    // The map's value is itself a pointer, hence the pointer to a pointer; null here means an
    // unknown key.
    const auto* const* row = Map().Find(key);
    if (!row) return std::string(key);
    // Each pass cuts one part off: zh-hant-tw, zh-hant, zh, then en-us. The break must come before
    // the next step, since `GetFallbackLanguageCode` throws for the default.
    for (std::string code = *language;; code = GetFallbackLanguageCode(code)) {
        if (const std::string* text = (*row)->Find(code)) return *text;
        if (code == DefaultLanguage) break;
    }
    return fmt::format("Missing: {}: {}", *language, key);
}

std::optional<std::string> LocalisationDataStorage::GetValidLocalisationCode(std::string_view languageId) {
    const std::string id = Engine::ToLowerAscii(languageId);
    std::optional<std::string> best;
    for (const std::string& code : Localisation::LocalisationHelper::SupportedLocalisationKeys()) {
        // For "zh-hant-tw" both "zh" and "zh-hant" match and the longer wins; "en-us" gives "en".
        if (id.starts_with(code) && (!best || code.size() > best->size())) best = code;
    }
    return best;
}

std::set<std::string> LocalisationDataStorage::Localisations() const {
    std::set<std::string> codes;
    for (const auto& [key, row] : Map()) {
        for (const auto& [id, text] : *row) {
            // Ids without a supported code are left out, and the set folds "en-us" and "en-gb"
            // into one "en".
            if (std::optional<std::string> code = GetValidLocalisationCode(id)) codes.insert(std::move(*code));
        }
    }
    return codes;
}

}  // namespace Kelvane::DataManagement
