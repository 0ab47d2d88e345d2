/*
 * Plays short vibrations through whichever vibrator has been installed, and does nothing when
 * there is none. The switch and the vibrator sit in one state object fetched from the application,
 * so all the static methods work on the same values. The plain calls check the switch and pass on
 * to their longer-named counterparts, which check only that a motor is present.
 */
#include "ui/model/input/haptic_feedback.h"

#include "engine/core/errors.h"
#include "engine/scene/application.h"

namespace Kelvane {

namespace {

/// What would otherwise be static, kept by the application.
struct HapticState {
    bool enabled = true;
    std::shared_ptr<IVibrator> vibrator;
};

HapticState& State() {
    return App().Service<HapticState>();
}

}  // namespace

bool HapticFeedback::Enabled() {
    return State().enabled;
}

void HapticFeedback::SetEnabled(bool enabled) {
    State().enabled = enabled;
}

void HapticFeedback::SetVibrator(std::shared_ptr<IVibrator> vibrator) {
    State().vibrator = std::move(vibrator);
}

bool HapticFeedback::Available() {
    const auto& vibrator = State().vibrator;
    return vibrator && vibrator->HasVibrator();
}

void HapticFeedback::ForceVibrationPermission() {
    // Needs only an installed vibrator: neither the switch nor HasVibrator is consulted.
    if (const auto& vibrator = State().vibrator) vibrator->DefaultVibrate();
}

void HapticFeedback::SelectionVibrate() {
    if (Enabled()) HapticFeedbackSelectionVibrate();
}

void HapticFeedback::ImpactVibrate(ImpactStyle style) {
    if (Enabled()) HapticFeedbackImpactVibrate(style);
}

void HapticFeedback::NotificationVibrate(NotificationType type) {
    if (Enabled()) HapticFeedbackNotificationVibrate(type);
}

void HapticFeedback::HapticFeedbackSelectionVibrate() {
    // Also protects the dereference below, as the pointer is null until a vibrator is installed.
    if (!Available()) return;
    State().vibrator->Vibrate(10);
}

void HapticFeedback::HapticFeedbackImpactVibrate(ImpactStyle style) {
    if (!Available()) return;
    const auto strength = static_cast<std::int64_t>(style);
    if (strength < 0 || strength > 2) throw NotImplementedError("The impact style is not implemented");
    // Light is 0 and gives 15 ms, Medium 20 and Heavy 25.
    State().vibrator->Vibrate(15 + 5 * strength);
}

void HapticFeedback::HapticFeedbackNotificationVibrate(NotificationType type) {
    if (!Available()) return;
    std::vector<std::int64_t> pattern;
    switch (type) {
        // The pause shrinks as the buzz grows, so the second buzz starts 200 after the first in
        // each pattern: 15 + 185, 25 + 175, 35 + 165.
        case NotificationType::Success: pattern = {0, 15, 185, 15}; break;
        case NotificationType::Warning: pattern = {0, 25, 175, 25}; break;
        case NotificationType::Error: pattern = {0, 35, 165, 35}; break;
        default: throw NotImplementedError("The notification type is not implemented");
    }
    State().vibrator->Vibrate(pattern, -1);
}

}  // namespace Kelvane
