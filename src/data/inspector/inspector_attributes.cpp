#include "data/inspector/inspector_attributes.h"

#include "engine/core/text.h"

namespace Kelvane {

IdentifierStringAttribute::IdentifierStringAttribute(const std::string& regex, std::string label)
    : LabelAttribute(std::move(label)), Regex(regex) {}

namespace {

std::string AllowedExpression(bool letter, bool digit, bool hyphen, bool underscore, bool space, bool tilde) {
    // An empty set is no expression at all, although this library's grammar would read "[^]" as any character.
    if (!letter && !digit && !hyphen && !underscore && !space && !tilde) {
        throw std::regex_error(std::regex_constants::error_brack);
    }
    std::string expression = "[^";
    if (letter) expression += "a-zA-Z";
    if (digit) expression += "0-9";
    if (space) expression += " ";
    if (underscore) expression += "_";
    if (tilde) expression += "~";
    if (hyphen) expression += "-";
    return expression + "]";
}

}  // namespace

IdentifierStringAttribute::IdentifierStringAttribute(bool allowLetter, bool allowDigit, bool allowHyphen,
                                                     bool allowUnderscore, bool allowSpace, bool allowTilde,
                                                     std::string label)
    : IdentifierStringAttribute(
          AllowedExpression(allowLetter, allowDigit, allowHyphen, allowUnderscore, allowSpace, allowTilde),
          std::move(label)) {}

bool IdentifierStringAttribute::IsValid(std::string_view text) const {
    return !std::regex_search(text.begin(), text.end(), Regex);
}

EnumerationStringAttribute::EnumerationStringAttribute(std::vector<std::string> names, bool caseInsensitive)
    : Names(std::move(names)), CaseInsensitive(caseInsensitive) {
    for (std::size_t index = 0; index < Names.size(); ++index) {
        IndexMap.Add(caseInsensitive ? Engine::ToLowerAscii(Names[index]) : Names[index],
                     static_cast<std::int32_t>(index));
    }
}

std::optional<int> EnumerationStringAttribute::TryGetIndex(std::string_view name) const {
    const std::int32_t* index = IndexMap.Find(CaseInsensitive ? Engine::ToLowerAscii(name) : std::string(name));
    return index ? std::optional<int>(*index) : std::nullopt;
}

namespace Json {

std::optional<Io::Path::SystemPath> DataStorageExportAsset::ExportPath() const {
    if (tempExportPath.empty()) return std::nullopt;
    return Io::Path::SystemPath(tempExportPath);
}

void DataStorageExportAsset::Export() {
    if (!exportAction) throw InvalidOperationError("There is no export action to call");
    exportAction(indented);
}

}  // namespace Json

}  // namespace Kelvane
