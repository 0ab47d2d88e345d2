#pragma once

#include <string>

#include "engine/canvas/recycling_list.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "foundation/engine_names.h"
#include "idle/idle_identifiers.h"

namespace Engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Game {

class IdleTemplateGenericMenu;

/// One row of an upgrade menu: its texts and icons, a look per state, a buy button that repeats purchases while held,
/// and a badge. A menu makes its rows from a template and calls `OnInstantiate` once on each; in a recycling list the
/// list hands the row its index instead, and the row finds its menu among its parents.
class UpgradeCell : public Component, public IListRow {
public:
    static void Describe(TypeBuilder<UpgradeCell>& type);

    enum class UpgradeState { locked, upgradeable, cantafford, maxedOut };
    BOOST_DESCRIBE_NESTED_ENUM(UpgradeState, locked, upgradeable, cantafford, maxedOut)

    static constexpr float firstBuyTime = 1.0f;
    static constexpr float repeatBuyTime = 0.3f;
    static constexpr float quickBuyTime = 0.1f;

    void Setup(IdleTemplateGenericMenu& menu, std::string itemId, IdleUpgrade kind, bool showLevel, bool canHoldBuy);
    UpgradeState State() const { return state; }
    void SetState(UpgradeState value);
    /// Shows the look of the state: which objects, whether the button can be pressed, the animator's flags.
    void UpdateState();
    /// Makes the buy button's click buy through the menu.
    virtual void OnInstantiate();

    void OnRowShown(int index) override;
    void OnRowCleared() override;

    void OnPointerDown();
    void OnPointerUp();
    /// The buy button's click: buys through the menu while the button can be pressed.
    void OnBuyPressed();

    void OnWake() override;
    /// A state set before the row was first shown reaches its animator, which starts afresh when it wakes.
    void OnFirstFrame() override;
    void EngineFrame() override;
    /// A row that goes away under a held finger lets go of it, so that it does not buy by itself when shown again.
    void OnDisabled() override;

    IdleTemplateGenericMenu* GameMenu() const { return gameMenu; }
    const std::string& Id() const { return id; }
    void SetId(std::string value) { id = std::move(value); }
    IdleUpgrade Upgrade() const { return idleUpgrade; }
    int Index() const { return index; }
    bool CanHoldBuy() const { return canHoldBuy; }
    bool Held() const { return buttonHeld; }
    bool Pressable() const;
    void SetTexts(const std::string& title, const std::string& description);
    void SetCost(const std::string& text);
    void SetLevel(const std::string& text);
    void SetLockedText(const std::string& text);
    /// Shows the badge with that count, or hides it for none.
    void ShowBadge(int count);

    Ref<Animator> animator;
    Ref<Text> titleText, desciptionText, costText, levelText;
    Ref<Image> icon, iconBacking, levelIcon;
    Ref<SceneObject> locked, unlocked, upgradable, maxedOut;
    Ref<Button> buyButton;
    Ref<SceneObject> badge;
    Ref<Text> badgeText, lockedText;

protected:
    IdleTemplateGenericMenu* gameMenu = nullptr;
    std::string id;
    IdleUpgrade idleUpgrade = IdleUpgrade::InputRate;
    bool canHoldBuy = false;
    int index = 0;
    bool buttonHeld = false;
    float buyTime = firstBuyTime;
    int numPurchases = 0;
    double lastTimeBuyPressed = 0;
    UpgradeState state = UpgradeState::locked;
    bool stateSet = false;
    bool initialised = false;
    Connection clicked, wentDown, wentUp;
};

/// A gate's row, whose click the gate menu does not bind itself.
class GateCell final : public UpgradeCell {
public:
    static void Describe(TypeBuilder<GateCell>& type) { type.Base<UpgradeCell>(); }
    void OnInstantiate() override {}
};

/// A row of a room list; it has no behaviour of its own.
class RoomCell final : public Component {
public:
    static void Describe(TypeBuilder<RoomCell>& type) { type.Base<Component>(); }
};

}  // namespace Game
