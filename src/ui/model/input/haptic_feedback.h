#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/enumeration.h"
#include "foundation/engine_names.h"

namespace Kelvane {

/// The device's vibration motor. The desktop has none; a test installs one that records.
class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual bool HasVibrator() = 0;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    /// Alternating off and on times from an off time; `repeat` is the index to loop from, or -1.
    virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;
    /// The platform's own short buzz.
    virtual void DefaultVibrate() = 0;
};

/// Short vibrations for UI feedback: a selection tick, three impact strengths and three notification patterns. One
/// switch, `SetEnabled`, turns them all off; the player's setting writes it.
class HapticFeedback {
public:
    enum class ImpactStyle { Light, Medium, Heavy };
    BOOST_DESCRIBE_NESTED_ENUM(ImpactStyle, Light, Medium, Heavy)
    enum class NotificationType { Success, Warning, Error };
    BOOST_DESCRIBE_NESTED_ENUM(NotificationType, Success, Warning, Error)

    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// None by default, which is the desktop's answer.
    static void SetVibrator(std::shared_ptr<IVibrator> vibrator);

    /// Nothing while disabled.
    static void SelectionVibrate();
    static void ImpactVibrate(ImpactStyle style);
    static void NotificationVibrate(NotificationType type);

    /// Whether disabled or not. On a device without a motor they do nothing; on one with a motor, a value outside its
    /// enumeration throws `NotImplementedError`.
    static void HapticFeedbackSelectionVibrate();
    static void HapticFeedbackImpactVibrate(ImpactStyle style);
    static void HapticFeedbackNotificationVibrate(NotificationType type);

    static bool Available();
    static void ForceVibrationPermission();
};

}  // namespace Kelvane
