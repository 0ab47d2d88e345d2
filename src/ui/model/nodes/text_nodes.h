#pragma once

#include <string>
#include <vector>

#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

/// Fills each "{identifier}" of `original` whose source among `sources` is assigned; the rest stay as they stand, and
/// so does a "{" that no "}" closes, and a placeholder that would lead back to a text being formatted. `formatting`
/// marks the formatting node meanwhile.
std::string ProcessSubstitutions(const std::string& original, const std::vector<Ref<UiDataStorageNode>>& sources,
                                 bool& formatting);
/// The first source with that identifier, or null. Throws `InvalidCastError` for a source that offers no text.
IUiDataStorageTextSubstitution* FindSubstitution(const std::vector<Ref<UiDataStorageNode>>& sources,
                                                 std::string_view identifier);
/// What a list of sources may hold: the nodes that offer a text.
UiDataStorageNodeFilterAttribute SubstitutionFilter();

/// The base of text nodes: the formatting of a label's text, with a prefix, a suffix and placeholders "{identifier}"
/// filled from the nodes of `substitutionList`. The number, count and time texts compute the text they format.
class UiDataStorageNodeTextCommon : public UiDataStorageNode, public IUiDataStorageTextSubstitution {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeTextCommon>& type);

    const std::string& SubstitutionIdentifier() const override { return Identifier(); }
    /// The argument itself while formatting is bypassed.
    std::string Format(const std::string& originalText) const override;
    virtual std::string FormatText(const std::string& originalText) const;

    /// Fills each placeholder whose source is assigned; the rest stay as they stand, and so does a "{" that no "}"
    /// closes, and a placeholder that would lead back to a text being formatted.
    std::string ProcessSubstitutions(const std::string& original) const;
    /// The first source with that identifier, or null.
    IUiDataStorageTextSubstitution* FindSubstitution(std::string_view identifier) const;
    /// Whether it is formatting a text now, which a placeholder must not lead back to.
    bool IsFormatting() const { return formatting; }

    void OnAfterRestoring() override;
    void RemapReferences(ReferenceMap& map) override;

    StringValue prefix, suffix;
    ColourValue colour;
    /// The plain text's font and the outlined distance-field text's.
    FontValue font;
    MeshTextFontValue proFont;
    /// The plain text's bold and italic, and the outlined text's style flags, underline and strike-through included.
    FontStyleValue fontStyle;
    MeshTextFontStyleValue proFontStyle;
    FloatValue fontSize, fontScale;
    /// Each one a text node or a value node that offers its text.
    std::vector<Ref<UiDataStorageNode>> substitutionList;
    /// Older forms of the sources, merged into `substitutionList` when loaded.
    std::vector<Ref<UiDataStorageNodeTextCommon>> substitutionTextList;
    std::vector<Ref<UiDataStorageNodeStringValue>> substitutionStringList;
    std::vector<Ref<UiDataStorageNodeLocalisationValue>> substitutionLocalisationList;
    bool bypassFormatting = false;

private:
    mutable bool formatting = false;
};

/// A text node that holds its own text in a holder of type `Holder`.
template <class Holder>
class UiDataStorageNodeTextCommonOf : public UiDataStorageNodeTextCommon {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeTextCommonOf>& type) {
        type.template Base<UiDataStorageNodeTextCommon>().Field("text", &UiDataStorageNodeTextCommonOf::text);
    }

    void RemapReferences(ReferenceMap& map) override {
        UiDataStorageNodeTextCommon::RemapReferences(map);
        text.RemapReference(map);
    }

    Holder text;
};

/// A localised text.
class UiDataStorageNodeText final : public UiDataStorageNodeTextCommonOf<LocalisationValue> {
public:
    bool SubstitutionAssigned() const override { return text.Assigned(); }
    std::string AssignedText() const override;
    void OnInitialise(UiDataStorageNode* source) override;
};

/// Plain text; the base of the number, time and date texts.
class UiDataStorageNodeRawText : public UiDataStorageNodeTextCommonOf<StringValue> {
public:
    bool SubstitutionAssigned() const override { return text.Assigned(); }
    std::string AssignedText() const override { return text.Value(); }
};

/// A built-in text.
enum class ConstantString { ApplicationName };
BOOST_DESCRIBE_ENUM(ConstantString, ApplicationName)

/// A shared source for a built-in text: `appName: !ConstantStringValue ApplicationName`.
class UiDataStorageNodeConstantStringValue final : public UiDataStorageNodeEnumerationValue<ConstantString>,
                                                   public IUiDataStorageTextSubstitution {
public:
    using ConstantValue = ConstantString;

    bool SubstitutionAssigned() const override { return Assigned(); }
    /// Throws `NotImplementedError` for a constant it does not know.
    std::string AssignedText() const override;
    const std::string& SubstitutionIdentifier() const override { return Identifier(); }
    std::string Format(const std::string& originalText) const override { return originalText; }
};

void RegisterTextNodes();

}  // namespace Kelvane::Ui
