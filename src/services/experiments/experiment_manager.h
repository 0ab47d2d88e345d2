#pragma once

#include "framework/manager.h"

namespace Kelvane::Experiments {

/// The framework's base of experiment registries: named tuning values that an experiment may override.
class ExperimentManager : public Manager {
public:
    static void Describe(TypeBuilder<ExperimentManager>& type) { type.Base<Manager>(); }

    virtual void Initialise() {}
    /// Clears every stored override; the next start uses the defaults.
    virtual void PrepareForActivate() = 0;
    /// Gives one variable, by its key, the variant's text.
    virtual void ActivateExperimentVariant(std::string_view experiment, std::string_view variant) = 0;
};

}  // namespace Kelvane::Experiments
