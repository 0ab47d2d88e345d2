/*
 * Turns a node's raw text into the text shown: Format either hands the text back or passes it to
 * the virtual FormatText, which fills the placeholders and then adds prefix and suffix. Filling a
 * placeholder calls Format on the source found, so a source that is itself a text node fills its
 * own placeholders first, and the calls nest. The mutable flag `formatting` is what ends such a
 * chain when it comes back to a node already at work. The source lists must be merged by
 * OnAfterRestoring before lookups can see the older forms.
 */
#include "ui/model/nodes/text_nodes.h"

#include "engine/scene/settings.h"

namespace Kelvane::Ui {

// The three older lists stay described beside `substitutionList`, so that data holding them can
// still be read before OnAfterRestoring merges them.
void UiDataStorageNodeTextCommon::Describe(TypeBuilder<UiDataStorageNodeTextCommon>& type) {
    using Self = UiDataStorageNodeTextCommon;
    type.Base<UiDataStorageNode>()
        .Field("prefix", &Self::prefix)
        .Field("suffix", &Self::suffix)
        .Field("colour", &Self::colour)
        .Field("font", &Self::font)
        .Field("proFont", &Self::proFont)
        .Field("fontStyle", &Self::fontStyle)
        .Field("proFontStyle", &Self::proFontStyle)
        .Field("fontSize", &Self::fontSize)
        .Field("fontScale", &Self::fontScale)
        .Field("substitutionList", &Self::substitutionList, SubstitutionFilter())
        .Field("substitutionTextList", &Self::substitutionTextList)
        .Field("substitutionStringList", &Self::substitutionStringList)
        .Field("substitutionLocalisationList", &Self::substitutionLocalisationList)
        .Field("bypassFormatting", &Self::bypassFormatting);
}

std::string UiDataStorageNodeTextCommon::Format(const std::string& originalText) const {
    return bypassFormatting ? originalText : FormatText(originalText);
}

std::string UiDataStorageNodeTextCommon::FormatText(const std::string& originalText) const {
    std::string text = ProcessSubstitutions(originalText);
    // Prefix and suffix are added after the substitution, so a "{name}" inside either of them is
    // not filled here.
    if (prefix.Assigned()) text = prefix.Value() + text;
    if (suffix.Assigned()) text += suffix.Value();
    return text;
}

std::string ProcessSubstitutions(const std::string& original, const std::vector<Ref<UiDataStorageNode>>& sources,
                                 bool& formatting) {
    std::size_t open = original.find('{');
    // A text without "{" leaves before the flag is set, since it asks no source and so cannot lead
    // back to itself.
    if (open == std::string::npos) return original;
    // A text being formatted marks itself, so that a placeholder leading back to it stays as it stands.
    formatting = true;
    // Clears the flag on each way out, including an exception from FindSubstitution or from a
    // source; a flag left set would keep this node from being substituted elsewhere.
    struct Unmark {
        bool& flag;
        ~Unmark() { flag = false; }
    } unmark{formatting};

    std::string result;
    std::size_t copied = 0;
    // For "Hi {name}!", open is 3 and close is 8, so the id is "name"; "Hi " is copied, then the
    // source's text, and copied becomes 9, leaving "!" for the final append. The search runs over
    // the original only, so braces in an inserted text are not scanned again. In "{a{b}" the id is
    // "a{b", as the first "}" closes the first "{".
    while (open != std::string::npos) {
        const std::size_t close = original.find('}', open + 1);
        if (close == std::string::npos) break;
        const std::string_view id(original.data() + open + 1, close - open - 1);
        result.append(original, copied, open - copied);
        const IUiDataStorageTextSubstitution* source = FindSubstitution(sources, id);
        const auto* text = dynamic_cast<const UiDataStorageNodeTextCommon*>(source);
        if (source && !(text && text->IsFormatting()) && source->SubstitutionAssigned()) {
            result += source->Format(source->AssignedText());
        } else {
            result.append(original, open, close - open + 1);
        }
        copied = close + 1;
        open = original.find('{', copied);
    }
    result.append(original, copied);
    return result;
}

UiDataStorageNodeFilterAttribute SubstitutionFilter() {
    return UiDataStorageNodeFilterAttribute::Of<UiDataStorageNodeTextCommon, UiDataStorageNodeStringValue,
                                                UiDataStorageNodeLocalisationValue,
                                                UiDataStorageNodeConstantStringValue>();
}

IUiDataStorageTextSubstitution* FindSubstitution(const std::vector<Ref<UiDataStorageNode>>& sources,
                                                 std::string_view identifier) {
    for (const auto& entry : sources) {
        auto* source = dynamic_cast<IUiDataStorageTextSubstitution*>(entry.Get());
        if (!source) {
            if (!entry) continue;
            // Reached only if no earlier entry matched, because the search stops at the first
            // match; null entries were skipped just before.
            throw InvalidCastError("The node '" + entry->GetDisplayName() + "' offers no text to substitute");
        }
        if (source->SubstitutionIdentifier() == identifier) return source;
    }
    return nullptr;
}

std::string UiDataStorageNodeTextCommon::ProcessSubstitutions(const std::string& original) const {
    return Ui::ProcessSubstitutions(original, substitutionList, formatting);
}

IUiDataStorageTextSubstitution* UiDataStorageNodeTextCommon::FindSubstitution(std::string_view identifier) const {
    return Ui::FindSubstitution(substitutionList, identifier);
}

void UiDataStorageNodeTextCommon::OnAfterRestoring() {
    UiDataStorageNode::OnAfterRestoring();
    // Each older list is emptied as it is read, so a second call adds nothing twice. The entries
    // go behind those already present, which therefore win when identifiers are equal.
    for (const auto& text : std::exchange(substitutionTextList, {})) substitutionList.emplace_back(text);
    for (const auto& string : std::exchange(substitutionStringList, {})) substitutionList.emplace_back(string);
    for (const auto& localised : std::exchange(substitutionLocalisationList, {}))
        substitutionList.emplace_back(localised);
}

void UiDataStorageNodeTextCommon::RemapReferences(ReferenceMap& map) {
    UiDataStorageNode::RemapReferences(map);
    for (auto& entry : substitutionList) {
        if (entry) entry = map.Remap(entry.Get());
    }
}

std::string UiDataStorageNodeText::AssignedText() const {
    const LocalisationPointer value = text.Value();
    // An assigned text whose pointer is null counts as empty, so prefix and suffix still appear.
    return value ? value->Value() : std::string();
}

void UiDataStorageNodeText::OnInitialise(UiDataStorageNode* source) {
    UiDataStorageNodeTextCommonOf::OnInitialise(source);
    text.Initialise(LocalisationConverter());
}

std::string UiDataStorageNodeConstantStringValue::AssignedText() const {
    if (value == ConstantValue::ApplicationName) return App().GetSettings().Text("productName");
    throw NotImplementedError(std::string(EnumName(value)) + " is not yet supported");
}

void RegisterTextNodes() {
    Register<UiDataStorageNodeText, UiDataStorageNodeRawText, UiDataStorageNodeConstantStringValue>();
}

}  // namespace Kelvane::Ui
