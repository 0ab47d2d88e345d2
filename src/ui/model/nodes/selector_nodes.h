/*
 * Presents an element's state as a string that populators match, while calling code mostly sets it
 * through typed values. The enumeration and bitmask selectors cache that string, and their setters
 * keep it in step with the value. `OnStateStarted` and `OnStateComplete` take the state's name and
 * raise the matching event; the animation selector then parses the name back into its enumeration
 * to post sounds and run completion actions. Names and values convert through the enumeration's
 * description, so an enumeration used here must be described.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/ui_manager.h"

namespace Kelvane::Ui {

namespace Detail {

/// The value's declared name, or its number when it has none.
template <class E>
std::string StateName(E value) {
    const std::string_view name = EnumName(value);
    // The number is for display only: an undeclared value 7 reads as "7", but `ParseState` throws
    // on that text.
    return name.empty() ? std::to_string(static_cast<std::int64_t>(value)) : std::string(name);
}

template <class E>
std::vector<std::string> StateNames() {
    std::vector<std::string> names;
    for (const Enumerator& enumerator : Enumerators<E>()) names.emplace_back(enumerator.name);
    return names;
}

/// The value of exactly that name; throws `ArgumentError` for any other text.
template <class E>
E ParseState(std::string_view text) {
    // The comparison is exact, so case and surrounding spaces count.
    for (const Enumerator& enumerator : Enumerators<E>()) {
        if (enumerator.name == text) return static_cast<E>(enumerator.value);
    }
    throw ArgumentError("'" + std::string(text) + "' is not a state of " + NameOf(typeid(E)));
}

[[noreturn]] void ThrowSetState(const char* message);

}  // namespace Detail

/// The state of an element as a name, which its populators match against the states their author configured.
class UiDataStorageNodeSelector : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeSelector>& type) {
        type.Base<UiDataStorageNode>().Field("referenceList", &UiDataStorageNodeSelector::referenceList, Remapped());
    }

    // May be empty or incomplete: the generic selector lists nothing, and the index selector can
    // report a number outside its list.
    virtual std::vector<std::string> StateStringList() const = 0;
    virtual std::string CurrentStateString() const = 0;
    /// Most selectors are set through a typed property instead, and throw `InvalidOperationError` here.
    virtual void SetCurrentStateString(std::string value) = 0;
    // An override should call this version too, or subscribers to the event are not told.
    virtual void OnStateStarted(const std::string& state) { stateStartedAction(state); }
    virtual void OnStateComplete(const std::string& state) { stateCompleteAction(state); }
    // Carries no state; a listener reads the new one through `CurrentStateString()`.
    void StateSet() { stateSetAction(); }

    Event<> stateSetAction;
    Event<const std::string&> stateStartedAction;
    Event<const std::string&> stateCompleteAction;
    /// The nodes of the populator's per-state settings, which a clone's states reach in their clones.
    std::vector<Ref<UiDataStorageNode>> referenceList;
};

/// A selector over any text.
class UiDataStorageNodeSelectorGeneric final : public UiDataStorageNodeSelector {
public:
    std::vector<std::string> StateStringList() const override { return {}; }
    std::string CurrentStateString() const override { return state.value_or(""); }
    // Raises no event; a caller that wants listeners told calls `StateSet()` afterwards.
    void SetCurrentStateString(std::string value) override { state = std::move(value); }
    // Shows whether a text was ever set, which `CurrentStateString()` cannot, as it returns a
    // string either way.
    const std::optional<std::string>& State() const { return state; }

private:
    std::optional<std::string> state;
};

/// A selector over an index, "0" when unassigned.
class UiDataStorageNodeSelectorIndex final : public UiDataStorageNodeSelector {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeSelectorIndex>& type) {
        type.Base<UiDataStorageNodeSelector>().Field("index", &UiDataStorageNodeSelectorIndex::index);
    }
    std::vector<std::string> StateStringList() const override;
    // Built from the holder at each call, so a change to `index` needs no cache to be refreshed.
    std::string CurrentStateString() const override { return index.Assigned() ? std::to_string(index.Value()) : "0"; }
    void SetCurrentStateString(std::string) override { Detail::ThrowSetState("Set the index with index.Value"); }

    IntegerValue index;
};

/// A selector over the device's platform.
class UiDataStorageNodeSelectorDevice final : public UiDataStorageNodeSelector {
public:
    std::vector<std::string> StateStringList() const override { return {"iOS", "Android", "Unknown"}; }
    std::string CurrentStateString() const override { return "Android"; }
    // Accepts any text and drops it, where the index and enumeration selectors throw.
    void SetCurrentStateString(std::string) override {}
};

/// A selector over one value of an enumeration.
template <class E>
class UiDataStorageNodeSelectorEnumeration : public UiDataStorageNodeSelector {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeSelectorEnumeration>& type) {
        // `template` is required because the builder's type depends on `E`; without it the `<`
        // would be parsed as a comparison.
        type.template Base<UiDataStorageNodeSelector>().Field("state", &UiDataStorageNodeSelectorEnumeration::state);
    }

    std::vector<std::string> StateStringList() const override { return Detail::StateNames<E>(); }
    std::string CurrentStateString() const override {
        // Built on the first read, so a state written into the field before then is named
        // correctly.
        if (!cachedStateString) cachedStateString = Detail::StateName(state);
        return *cachedStateString;
    }
    void SetCurrentStateString(std::string) override { Detail::ThrowSetState("Set the state with 'CurrentState'"); }

    E CurrentState() const { return state; }
    /// Raises `stateSetAction` even when the state stays.
    void SetCurrentState(E value) {
        if (value != state) {
            state = value;
            // Must change together with `state`, since a filled cache is returned without
            // comparing the two.
            cachedStateString = Detail::StateName(value);
        }
        StateSet();
    }
    static E GetState(std::string_view text) { return Detail::ParseState<E>(text); }

protected:
    // Starts as the enumerator with value zero. A subclass should change it through
    // `SetCurrentState`, because a direct write leaves an already cached name in place and raises
    // nothing.
    E state{};

private:
    mutable std::optional<std::string> cachedStateString;
};

// `On` comes first and is therefore zero, so a toggle that was never set reads as on.
// Boost.Describe knows only the enumerators listed in the macro, so a new one goes in both places.
enum class ToggleState { On, Off };
BOOST_DESCRIBE_ENUM(ToggleState, On, Off)

class UiDataStorageNodeSelectorToggle final : public UiDataStorageNodeSelectorEnumeration<ToggleState> {
public:
    using State = ToggleState;
    bool CurrentBooleanState() const { return CurrentState() == State::On; }
    void SetCurrentBooleanState(bool on) { SetCurrentState(on ? State::On : State::Off); }
};

enum class NotchState { None, IPhoneX };
BOOST_DESCRIBE_ENUM(NotchState, None, IPhoneX)

/// Whether the screen has a notch; our devices have none.
class UiDataStorageNodeSelectorNotch final : public UiDataStorageNodeSelectorEnumeration<NotchState> {
public:
    using State = NotchState;
    // Fixed, and independent of the `state` field inherited from the base.
    std::string CurrentStateString() const override { return "None"; }
    void SetCurrentStateString(std::string) override { Detail::ThrowSetState("The Notch value cannot be set"); }
};

// Runs clockwise from the bottom left, numbered 0 to 3.
enum class Quadrant { BottomLeft, TopLeft, TopRight, BottomRight };
BOOST_DESCRIBE_ENUM(Quadrant, BottomLeft, TopLeft, TopRight, BottomRight)

class UiDataStorageNodeSelectorQuadrant final : public UiDataStorageNodeSelectorEnumeration<Quadrant> {
public:
    // A pure mapping that leaves the selector's own state alone; false for both gives `TopRight`.
    static Quadrant GetQuadrant(bool bottom, bool left) {
        if (left) return bottom ? Quadrant::BottomLeft : Quadrant::TopLeft;
        return bottom ? Quadrant::BottomRight : Quadrant::TopRight;
    }
};

/// A selector over a set of flag bits, read as the names of the set bits from the lowest, joined by "|".
template <class E>
class UiDataStorageNodeSelectorBitmaskEnumeration : public UiDataStorageNodeSelector {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeSelectorBitmaskEnumeration>& type) {
        type.template Base<UiDataStorageNodeSelector>().Field("bitmask",
                                                              &UiDataStorageNodeSelectorBitmaskEnumeration::bitmask);
    }

    std::vector<std::string> StateStringList() const override { return Detail::StateNames<E>(); }
    std::string CurrentStateString() const override {
        if (!cachedStateString) cachedStateString = CreateBitmaskString();
        return *cachedStateString;
    }
    void SetCurrentStateString(std::string) override {
        Detail::ThrowSetState("Set the state with 'AddState() or RemoveState()'");
    }

    std::uint32_t IntegerBitmask() const { return static_cast<std::uint32_t>(bitmask); }
    /// Raises nothing.
    void SetIntegerBitmask(std::uint32_t value) {
        bitmask = static_cast<E>(value);
        // The text is rebuilt at the next read instead of here.
        cachedStateString.reset();
    }
    /// Throws `InvalidOperationError` when every bit is set already.
    void AddState(E state) { SetState(state, true); }
    // The lenient form of `AddState`: when nothing would change it returns quietly and raises no
    // event.
    void SetState(E state) { SetState(state, false); }
    /// Throws `InvalidOperationError` when no bit of it is set.
    void RemoveState(E state) { RemoveState(state, true); }
    // The lenient form of `RemoveState`, with the same silence when nothing changes.
    void UnsetState(E state) { RemoveState(state, false); }
    void ClearState() {
        bitmask = E{};
        // Replaces the cached names along with the mask. The event that follows is raised even if
        // no bit was set before.
        cachedStateString = "";
        StateSet();
    }
    static E GetState(std::string_view text) { return Detail::ParseState<E>(text); }

    std::string CreateBitmaskString() const {
        std::string text;
        const std::uint32_t mask = IntegerBitmask();
        for (int bit = 0; bit < 32; ++bit) {
            if (!(mask & (1u << bit))) continue;
            if (!text.empty()) text += '|';
            // Names one bit at a time, so a mask of 5 gives the names of 1 and 4 joined by "|". A
            // name declared for a combination such as 3 is not used, and a bit without a name
            // appears as its number.
            text += Detail::StateName(static_cast<E>(1u << bit));
        }
        return text;
    }

protected:
    E bitmask{};

private:
    void SetState(E state, bool disallowSetState) {
        const auto bits = static_cast<std::uint32_t>(state);
        // True if at least one requested bit is missing. With mask 1, adding 3 succeeds and gives
        // 3; adding 1 again changes nothing, and neither does a state of zero, so `AddState`
        // throws for both.
        if (bits & ~IntegerBitmask()) {
            bitmask = static_cast<E>(IntegerBitmask() | bits);
            cachedStateString = CreateBitmaskString();
            return StateSet();
        }
        if (disallowSetState) {
            Detail::ThrowSetState(
                ("Cannot add a bitmask of the state which is already in the list: " + Detail::StateName(state))
                    .c_str());
        }
    }
    void RemoveState(E state, bool disallowUnsetState) {
        const auto bits = static_cast<std::uint32_t>(state);
        // One shared bit is enough: with mask 5, removing 6 clears only bit 4 and leaves 1. A
        // state of zero shares none, so `RemoveState` throws for it.
        if (bits & IntegerBitmask()) {
            bitmask = static_cast<E>(IntegerBitmask() & ~bits);
            cachedStateString = CreateBitmaskString();
            return StateSet();
        }
        if (disallowUnsetState) {
            Detail::ThrowSetState(
                ("Cannot remove a bitmask of the state which is not already in the list: " + Detail::StateName(state))
                    .c_str());
        }
    }

    mutable std::optional<std::string> cachedStateString;
};

/// An enumeration selector that posts a sound as a state starts or completes, and runs one-shot completion actions.
template <class E>
class UiDataStorageNodeSelectorAnimationEnumeration : public UiDataStorageNodeSelectorEnumeration<E> {
public:
    using CompleteAction = std::function<UiDataStorageNode::ActionState(E)>;

    struct BaseAudio {
        enum class Phase { Started, Complete };
        BOOST_DESCRIBE_NESTED_ENUM(Phase, Started, Complete)

        static void Describe(TypeBuilder<BaseAudio>& type) {
            type.Nested()
                .Field("phase", &BaseAudio::phase)
                .Field("clip", &BaseAudio::clip)
                .Field("state", &BaseAudio::state)
                .Field("delay", &BaseAudio::delay);
        }

        Phase phase = Phase::Started;
        // May be null; such an entry is skipped.
        Ref<UiDataStorageNodeAudioClip> clip;
        E state{};
        float delay = 0;  ///< Carried, but the sound is posted at once.
    };

    /// Runs at every completion until it answers `Stop`.
    void AddStateCompleteAction(CompleteAction action) { completeActionList.push_back(std::move(action)); }
    /// None here; a subclass gives its own.
    virtual const std::vector<BaseAudio>* BaseAudioTriggers() const { return nullptr; }

    void TriggerAudio(typename BaseAudio::Phase phase, E state) {
        const std::vector<BaseAudio>* triggers = BaseAudioTriggers();
        if (!triggers) return;
        for (const BaseAudio& audio : *triggers) {
            // Entries are independent, so several that match the same phase and state each post
            // their sound.
            if (audio.phase != phase || audio.state != state || !audio.clip) continue;
            // Written to the properties shared with the clip node, so the zero stays there after
            // this post.
            audio.clip->audioClipProperties->spatialBlend = 0;
            PostFrom(*this, NotificationPlayAudioClip(audio.clip->audioClipProperties, nullptr, 0));
        }
    }

    void OnStateStarted(const std::string& state) override {
        UiDataStorageNodeSelector::OnStateStarted(state);
        // Parsed after the event was raised, so a name that is not declared throws only once
        // subscribers have run. `this->` is needed to find a member of a base that depends on `E`.
        TriggerAudio(BaseAudio::Phase::Started, this->GetState(state));
    }
    void OnStateComplete(const std::string& state) override {
        UiDataStorageNodeSelector::OnStateComplete(state);
        const E reached = this->GetState(state);
        TriggerAudio(BaseAudio::Phase::Complete, reached);
        // A copy, since an action may close the panel, which empties the list.
        const std::vector<CompleteAction> actions = completeActionList;
        // Collected first and erased after the loop, so positions in the copy still match the list
        // while actions run.
        std::vector<std::size_t> finished;
        for (std::size_t index = 0; index < actions.size(); ++index) {
            if (actions[index](reached) == UiDataStorageNode::ActionState::Stop) finished.push_back(index);
        }
        // Those added meanwhile come after the copied ones and stay.
        for (auto index = finished.rbegin(); index != finished.rend(); ++index) {
            // Erasing from the back keeps the remaining positions valid: with 0 and 2 finished out
            // of three, 2 goes first and then 0, leaving the middle action. The size check covers
            // a list emptied by an action.
            if (*index < completeActionList.size()) completeActionList.erase(completeActionList.begin() + *index);
        }
    }
    void OnShutdown() override {
        // Destroys the stored functions together with whatever they captured.
        completeActionList.clear();
        UiDataStorageNodeSelectorEnumeration<E>::OnShutdown();
    }

private:
    std::vector<CompleteAction> completeActionList;
};

void RegisterSelectorNodes();

}  // namespace Kelvane::Ui
