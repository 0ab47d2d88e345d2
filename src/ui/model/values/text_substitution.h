#pragma once

#include <string>

namespace Kelvane::Ui {

/// A node whose text another text can embed as "{identifier}".
class IUiDataStorageTextSubstitution {
public:
    virtual ~IUiDataStorageTextSubstitution() = default;
    /// Whether it has a text to offer.
    virtual bool SubstitutionAssigned() const = 0;
    virtual std::string AssignedText() const = 0;
    /// The name between the braces: the node's identifier.
    virtual const std::string& SubstitutionIdentifier() const = 0;
    /// Its own formatting of a text.
    virtual std::string Format(const std::string& originalText) const = 0;
};

}  // namespace Kelvane::Ui
