/*
 * Drives one buyable row: its look follows a state, and its clicks are passed to the menu that
 * owns it. A row gets its menu either from Setup, with OnInstantiate binding the click, or from
 * OnRowShown, which does both for a recycled row. Holding the button goes through the pointer
 * handlers, which start and stop a timer, and EngineFrame, which presses the button whenever the
 * timer runs out. OnBuyPressed restarts that timer, so manual and repeated purchases share it.
 */
#include "game/menus/upgrade_cell.h"

#include "engine/animation/animator.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/scene/application.h"
#include "game/menus/idle_template_generic_menu.h"

namespace Game {

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Unscaled time keeps the pace of held purchases the same when the game's time scale changes.
double Now() {
    return App().Time().UnscaledTime();
}

}  // namespace

void UpgradeCell::Describe(TypeBuilder<UpgradeCell>& type) {
    type.Base<Component>()
        .Field("animator", &UpgradeCell::animator)
        .Field("titleText", &UpgradeCell::titleText)
        .Field("desciptionText", &UpgradeCell::desciptionText)
        .Field("costText", &UpgradeCell::costText)
        .Field("levelText", &UpgradeCell::levelText)
        .Field("icon", &UpgradeCell::icon)
        .Field("iconBacking", &UpgradeCell::iconBacking)
        .Field("levelIcon", &UpgradeCell::levelIcon)
        .Field("locked", &UpgradeCell::locked)
        .Field("unlocked", &UpgradeCell::unlocked)
        .Field("upgradable", &UpgradeCell::upgradable)
        .Field("maxedOut", &UpgradeCell::maxedOut)
        .Field("buyButton", &UpgradeCell::buyButton)
        .Field("badge", &UpgradeCell::badge)
        .Field("badgeText", &UpgradeCell::badgeText)
        .Field("lockedText", &UpgradeCell::lockedText)
        .Field("canHoldBuy", &UpgradeCell::canHoldBuy);
}

// The pointer events are bound here, apart from the click, so a row that overrides OnInstantiate
// still reacts to being held.
void UpgradeCell::OnWake() {
    if (!buyButton) return;
    wentDown = buyButton->PointerWentDown.Add([this] { OnPointerDown(); });
    wentUp = buyButton->PointerWentUp.Add([this] { OnPointerUp(); });
}

void UpgradeCell::Setup(IdleTemplateGenericMenu& menu, std::string itemId, IdleUpgrade kind, bool showLevel,
                        bool holdBuy) {
    gameMenu = &menu;
    id = std::move(itemId);
    idleUpgrade = kind;
    canHoldBuy = holdBuy;
    if (levelIcon) levelIcon->GetObject().SetActive(showLevel);
    if (!animator) animator = GetComponent<Animator>();
    ShowBadge(0);
}

// stateSet tells a state that was really given from the default, locked, so that OnFirstFrame does
// not force the locked look on a row nobody has set.
void UpgradeCell::SetState(UpgradeState value) {
    state = value;
    stateSet = true;
    UpdateState();
}

void UpgradeCell::OnFirstFrame() {
    if (stateSet) UpdateState();
}

void UpgradeCell::UpdateState() {
    // A maxed-out row keeps the pressability it had: the menus set it only on rows that cannot be bought.
    Show(locked, state == UpgradeState::locked);
    // A row that cannot be afforded shows the same object as an upgradeable one; the difference
    // lies in the button and the animator's flag.
    Show(upgradable, state != UpgradeState::locked);
    if (state != UpgradeState::maxedOut) {
        if (buyButton) buyButton->SetInteractable(state == UpgradeState::upgradeable);
        if (animator) animator->SetBool("Interactable", state == UpgradeState::upgradeable);
    }
    if (animator) animator->SetBool("MaxedOut", state == UpgradeState::maxedOut);
}

void UpgradeCell::OnInstantiate() {
    if (buyButton) clicked = buyButton->Clicked.Add([this] { OnBuyPressed(); });
}

void UpgradeCell::OnRowShown(int rowIndex) {
    index = rowIndex;
    // The click is bound once per use of the row. Later calls before OnRowCleared refresh the
    // index, the badge and the menu's content without binding again, which would buy twice per
    // click.
    if (!initialised) {
        OnInstantiate();
        gameMenu = GetComponentInParent<IdleTemplateGenericMenu>(true);
        canHoldBuy = false;
        if (!animator) animator = GetComponent<Animator>();
        initialised = true;
    }
    ShowBadge(0);
    if (gameMenu) gameMenu->UpdateCell(*this, rowIndex);
}

// Clearing the flag makes the next OnRowShown look up its menu and bind the click afresh, so the
// old binding has to go here.
void UpgradeCell::OnRowCleared() {
    initialised = false;
    ShowBadge(0);
    clicked.Disconnect();
}

bool UpgradeCell::Pressable() const {
    return buyButton && buyButton->IsInteractable();
}

// The timer starts at the press itself, so the first automatic purchase comes a full firstBuyTime
// later.
void UpgradeCell::OnPointerDown() {
    if (!canHoldBuy || !Pressable()) return;
    buttonHeld = true;
    buyTime = firstBuyTime;
    lastTimeBuyPressed = Now();
    numPurchases = 0;
    if (animator) animator->SetBool("Pressed", true);
}

void UpgradeCell::OnPointerUp() {
    if (canHoldBuy) {
        buttonHeld = false;
        buyTime = firstBuyTime;
        numPurchases = 0;
    }
    if (animator) animator->SetBool("Pressed", false);
}

// The menu's call returns nothing that is looked at here, so the timer restarts and "Bought" plays
// whatever the menu did.
void UpgradeCell::OnBuyPressed() {
    if (!Pressable() || !gameMenu) return;
    Vector2 position(0);
    if (buyButton) position = Vector2(buyButton->GetObject().Position());
    gameMenu->BuyPressed(*this, position, idleUpgrade);
    lastTimeBuyPressed = Now();
    if (animator) animator->SetTrigger("Bought");
}

// While the button cannot be pressed, for instance when money runs out, the repeats pause but the
// hold is kept, so they go on once it can be pressed again.
void UpgradeCell::EngineFrame() {
    if (!buttonHeld || !Pressable()) return;
    if (Now() <= lastTimeBuyPressed + buyTime) return;
    buyButton->Press();
    // The first automatic purchase comes after 1 s, the next five 0.3 s apart, and the sixth sets
    // the pause to 0.1 s. That sixth falls about 2.5 s into the hold, plus frame delays. The count
    // stops at 6, so it cannot grow during a long hold.
    if (numPurchases <= 5) {
        buyTime = repeatBuyTime;
        if (++numPurchases == 6) buyTime = quickBuyTime;
    }
}

void UpgradeCell::OnDisabled() {
    if (!buttonHeld) return;
    buttonHeld = false;
    buyTime = firstBuyTime;
    numPurchases = 0;
    if (animator) animator->SetBool("Pressed", false);
}

void UpgradeCell::SetTexts(const std::string& title, const std::string& description) {
    Write(titleText, title);
    Write(desciptionText, description);
}

void UpgradeCell::SetCost(const std::string& text) {
    Write(costText, text);
}

// An empty text hides the tag, but a later text does not bring it back; Setup decides whether it
// shows.
void UpgradeCell::SetLevel(const std::string& text) {
    Write(levelText, text);
    // A row without a level, the one that builds a gate, shows no empty tag.
    if (levelIcon && text.empty()) levelIcon->GetObject().SetActive(false);
}

void UpgradeCell::SetLockedText(const std::string& text) {
    Write(lockedText, text);
}

void UpgradeCell::ShowBadge(int count) {
    Show(badge, count > 0);
    if (count > 0) Write(badgeText, std::to_string(count));
}

}  // namespace Game
