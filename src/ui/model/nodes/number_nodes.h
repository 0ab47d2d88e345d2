#pragma once

#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/text_nodes.h"

namespace Kelvane::Ui {

/// A number shown as text: plainly, with a format pattern, or in the short form of counters.
class UiDataStorageNodeNumberText : public UiDataStorageNodeRawText {
public:
    enum class ValueRoundingOption { None, Floor, Ceiling, Round, RoundToNearest10 };
    BOOST_DESCRIBE_NESTED_ENUM(ValueRoundingOption, None, Floor, Ceiling, Round, RoundToNearest10)

    static void Describe(TypeBuilder<UiDataStorageNodeNumberText>& type);

    /// Stores the number after the rounding option; `Round` takes halves to the even neighbour. Throws
    /// `InvalidOperationError` for an unknown option.
    void SetNumber(double value);
    double Number() const { return number; }

    bool SubstitutionAssigned() const override { return true; }
    std::string AssignedText() const override;
    /// The formatting of its own number; the argument is not used.
    std::string FormatText(const std::string& originalText) const override;

    ValueRoundingOption valueRoundingOption = ValueRoundingOption::Floor;
    std::string stringFormat;
    bool displayShortText = false;

protected:
    double number = 0;
};

/// A number with its English ordinal suffix: "1st", "12th", "22nd".
class UiDataStorageNodeOrdinalNumber final : public UiDataStorageNodeNumberText {
public:
    static std::string ToOrdinalString(int number);
    std::string AssignedText() const override;
};

/// A number that counts from a start to a target value as its animation node plays.
class UiDataStorageNodeNumberCountText final : public UiDataStorageNodeNumberText {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeNumberCountText>& type);
    static double Lerp(double start, double target, double alpha) { return (target - start) * alpha + start; }

    /// Gives the animation node the count's length; its state is left to the caller.
    void SetCountValues(double startValue, double targetValue);
    double StartValue() const { return startValue; }
    void SetStartValue(double value) { startValue = value; }
    double TargetValue() const { return targetValue; }
    void SetTargetValue(double value) { targetValue = value; }
    double RawCurrentValue() const;
    /// Rounded up or down as the rounding option says.
    double CurrentValue() const;

    /// Writes the current value as its number, then formats it.
    std::string FormatText(const std::string& originalText) const override;
    void RemapReferences(ReferenceMap& map) override;

    Ref<UiDataStorageNodeAnimate> animateCountDataStorage;
    float linearDuration = 1;
    /// The length is `linearDuration` for each unit between start and target.
    bool perInterval = false;

private:
    double startValue = 0;
    double targetValue = 0;
};

/// A fraction, 0 to 1 for a bar.
class UiDataStorageNodeProgress : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeProgress>& type);

    virtual float Progress() const { return progressValue.Assigned() ? progressValue.Value() : defaultValue; }
    virtual void SetProgress(float value) { progressValue.SetValue(value); }

    float defaultValue = 0;
    FloatValue progressValue;
};

/// A fraction that also writes its place in a range into a number text, whenever it is read.
class UiDataStorageNodeProgressNumber final : public UiDataStorageNodeProgress {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeProgressNumber>& type);

    float Progress() const override;
    void SetRange(float low, float high) {
        lowValue = low;
        highValue = high;
    }

    Ref<UiDataStorageNodeNumberText> numberText;
    float lowValue = 0, highValue = 0;
};

/// The place of a counting number between two values.
class UiDataStorageNodeNumberCountProgress final : public UiDataStorageNodeProgress {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeNumberCountProgress>& type);

    float Progress() const override;
    void RemapReferences(ReferenceMap& map) override;

    Ref<UiDataStorageNodeNumberCountText> numberCountText;
    float minimumValue = 0, maximumValue = 0;
};

void RegisterNumberNodes();

}  // namespace Kelvane::Ui
