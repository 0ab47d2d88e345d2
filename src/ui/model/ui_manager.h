#pragma once

#include <string>

#include "framework/manager.h"

namespace Kelvane::Ui {

/// The manager that owns the UI: its clock, and the short number format of every counter.
class UiManager : public Manager {
public:
    static void Describe(TypeBuilder<UiManager>& type) { type.Base<Manager>(); }

    /// The longest frame that UI animation and delays see, in seconds, so that a pause or a load moves them 1/15 s.
    static constexpr float maximumDeltaTime = 1.0f / 15;

    /// This frame's unscaled time, capped, times the UI time scale: UI time runs whatever the game's time scale.
    float DeltaTime() const;

    /// A number as at most three digits and a suffix, cut rather than rounded: 1234 is "1.23K", -123456 "-123K".
    /// Beyond the largest suffix it is written with an exponent, "1.00e69".
    static std::string ShortValue(double value);

private:
    float timeScale = 1;
};

}  // namespace Kelvane::Ui
