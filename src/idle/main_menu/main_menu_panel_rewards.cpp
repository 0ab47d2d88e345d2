/*
 * Drives the reward side of the main menu panel: the balance text, the coins that fly to it, and
 * the dialogues that pay out level-ups, offline earnings and other rewards. Values come from the
 * game manager and go into data nodes, most of which may be absent and are tested before use. A
 * dialogue opens by setting the menu state and wiring its collect button. The press then pays out
 * and plays an effect, whose delayed action closes the dialogue or, after a level-up, goes on to
 * the unlocks.
 */
#include <limits>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "idle/main_menu/main_menu_panel.h"

namespace Template {

using namespace Kelvane::Ui;

namespace {

// The smallest positive normal float, not the most negative one. It serves as a threshold just
// above zero for the coin's weight and for reward amounts.
constexpr float SmallestFloat = std::numeric_limits<float>::min();

// The range goes in before the animation is touched, and the state in first is applied before
// Forward, so the run begins from that state.
void Count(UiDataStorageNodeNumberCountText* text, double from, double to, UiDataStorageNodeAnimate::State first) {
    if (!text) return;
    text->SetCountValues(from, to);
    if (auto* animate = text->animateCountDataStorage.Get()) {
        animate->SetAnimateState(first);
        animate->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    }
}

void Show(const Ref<UiDataStorageNodeNumberText>& text, double value) {
    if (text) text->SetNumber(value);
}

void Enable(const Ref<UiDataStorageNodeButton>& button, bool enabled) {
    if (button) button->pressEnabled.SetValue(enabled);
}

}  // namespace

// Balance.

void MainMenuPanel::OnCurrencyChange(double /*previous*/, double current) {
    // The count starts from the number on screen, not from the previous balance, so a change
    // during a count causes no jump: if the text has reached 130 on its way to 150 and the balance
    // becomes 200, the new count runs from 130 to 200.
    auto* text = PanelData().currencyText.Get();
    Count(text, text ? text->RawCurrentValue() : current, current, UiDataStorageNodeAnimate::State::Start);
    IdleTemplateGameManager& manager = GameManager();
    // A new balance can make an upgrade affordable or too dear, so each button is tested again
    // with its cost included.
    for (const auto& button : upgradeButtonList) {
        button->SetEnabled(manager.CanUpgrade(button->Upgrade(), ActiveWorld(), ActiveZone(),
                                              IdleTemplateGameManager::IgnoreCost::No));
    }
    UpdateOrnamentButtons();
}

void MainMenuPanel::ResetCurrency(double balance) {
    // Both ends are the same value, so there is nothing to count. After a world change, counting
    // up from the old world's balance would mix two currencies.
    Count(PanelData().currencyText.Get(), balance, balance, UiDataStorageNodeAnimate::State::End);
}

void MainMenuPanel::UpdateCurrencyPrefix(int world) {
    const std::string& prefix = GameManager().GetWorldCurrencyPrefix(world);
    if (auto* node = PanelData().currencyPrefixString.Get()) node->Override(prefix);
    if (auto* node = ExperimentPanelData().currencyPrefixString.Get()) node->Override(prefix);
}

void MainMenuPanel::OnWorldChanged(int /*previous*/, int world) {
    UpdateCurrencyPrefix(world);
    UpdateUpgradeButtons();
    ResetCurrency(GameManager().Currency());
    if (auto* selector = PanelData().worldSelector.Get()) {
        // The selector's index is one above the world number, so world 0 selects index 1.
        selector->index.SetValue(world + 1);
        selector->StateSet();
    }
}

void MainMenuPanel::UpdateLevelUp() {
    IdleTemplateGameManager& manager = GameManager();
    UiDataPanelIdleMainMenu& data = PanelData();
    // The manager counts levels from 0 and the player from 1, so level 0 reads as 1.
    Show(data.levelText, manager.Level() + 1);
    if (data.levelUpSelector) data.levelUpSelector->SetCurrentBooleanState(manager.LevelUpAvailable());
    if (data.levelUpProgress) data.levelUpProgress->SetProgress(manager.LevelUpProgress());
}

// The coin.

std::optional<Vector3> MainMenuPanel::GetReferenceObjectPosition(Object* reference) {
    // The reference may be a scene object or a component on one. Anything else, null included,
    // fails both casts and gives no position, and the caller then shows no coin.
    if (auto* object = dynamic_cast<SceneObject*>(reference)) return object->Position();
    if (auto* component = dynamic_cast<Component*>(reference)) return component->GetObject().Position();
    return std::nullopt;
}

void MainMenuPanel::OnProcessProduct(int /*count*/, double /*value*/, Object* reference) {
    if (!GameManager().SupportsEarnEffect()) return;
    const std::optional<Vector3> position = GetReferenceObjectPosition(reference);
    if (!position) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    TriggerEarnEffect(camera->WorldToScreenPoint(*position));
}

void MainMenuPanel::TriggerEarnEffect(Vector3 screenPosition) {
    // Effects are pooled: the first idle one is used again, and a list element is cloned only when
    // all are in flight. With three coins in the air a fourth sale adds a fourth effect, which
    // later sales can reuse.
    for (const auto& effect : earnEffectList) {
        if (effect->Active()) continue;
        effect->Trigger(screenPosition);
        return;
    }
    auto* list = PanelData().earnList.Get();
    if (!list) return;
    auto& transform = Ui().CloneListElement<UiDataStorageNodeTransform>(*this, *list, {});
    earnEffectList.push_back(std::make_unique<EarnEffect>(*this, transform));
    earnEffectList.back()->Trigger(screenPosition);
}

void MainMenuPanel::EarnEffect::Trigger(Vector3 screenPosition) {
    transform->screenPosition.SetValue(screenPosition);
    // The weight must be 1 before the routine starts, because Fly loops on it; a 0 left from the
    // last flight would end the new one at once.
    transform->screenPositionWeight = 1;
    routine = panel->Ui().StartRoutine(Fly(panel, transform));
}

void MainMenuPanel::EarnEffect::Stop() {
    // The element may already be gone, hence the test. Stopping the routine also skips the bounce,
    // which comes at the end of Fly.
    if (auto* node = transform.Get()) node->screenPositionWeight = 0;
    routine.Stop();
}

Routine MainMenuPanel::EarnEffect::Fly(MainMenuPanel* panel, Ref<UiDataStorageNodeTransform> transform) {
    // The weight falls by frame time over Duration, so the flight lasts as long at any frame rate:
    // with a Duration of 2 and frames of 0.5, each frame takes off 0.25 and the loop ends after
    // four. The element can vanish during a wait, so it is tested again on every pass.
    while (transform && transform->screenPositionWeight > SmallestFloat) {
        transform->screenPositionWeight -= panel->Ui().DeltaTime() / Duration;
        co_await NextFrame();
    }
    if (!transform) co_return;
    // The last step can carry the weight below zero, so it is set to exactly 0.
    transform->screenPositionWeight = 0;
    panel->BounceCurrency();
}

void MainMenuPanel::BounceCurrency() {
    if (auto* bounce = PanelData().currencyBounce.Get()) bounce->Trigger();
}

void MainMenuPanel::DisplayEffect(UiDataStorageNodeParticlePrefab* effect, UiDataStorageNodeFloatValue* delay,
                                  std::function<void()> action) {
    // The effect starts now and the action follows after the delay. A missing or unassigned delay
    // counts as 0, and the action is passed on even without an effect, so the dialogue can still
    // close.
    if (effect) effect->Trigger();
    DelayedActionBlocked(delay && delay->Assigned() ? delay->AssignedValue() : 0.0f, std::move(action));
}

// The level-up dialogue. Its buttons test the level-up at every press: a dialogue left open over a level-up that is
// no longer there closes instead of throwing.

void MainMenuPanel::OnLevelUpPressed() {
    IdleTemplateGameManager& manager = GameManager();
    if (!manager.LevelUpAvailable()) return;
    UiDataPanelIdleMainMenu::Menu& dialogue = PanelData().levelUp;
    // Handlers from an earlier opening go first; otherwise the button would hold two and one press
    // would run both.
    levelUpConnections.Clear();
    SetCurrentMenuState(MenuState::LevelUp1);
    if (dialogue.collectButton) {
        levelUpConnections += dialogue.collectButton->pressedAction.Add([this] { CollectLevelUp(); });
    }
    if (dialogue.multiplierButton) {
        levelUpConnections += dialogue.multiplierButton->pressedAction.Add([this] { WatchLevelUpAdvert(); });
    }
    Show(dialogue.rewardText, manager.LevelUpReward());
    Show(PanelData().levelMultiplierText, manager.LevelUpAdvertMultiplier());
    Enable(dialogue.multiplierButton, manager.LevelUpAdvertAvailable());
    // The advert can come or go while the dialogue is open. This handler sits with the button
    // handlers, so the same Clear ends it.
    levelUpConnections += manager.LevelUpAvailabilityHasChanged.Add(
        [this](bool available) { Enable(PanelData().levelUp.multiplierButton, available); });
}

void MainMenuPanel::CollectLevelUp() {
    IdleTemplateGameManager& manager = GameManager();
    if (!manager.LevelUpAvailable()) return SetCurrentMenuState(MenuState::None);
    // Once pressed, the dialogue's buttons are done: a second press before the effect ends would level up again.
    levelUpConnections.Clear();
    manager.LevelUp([this] {
        UiDataPanelIdleMainMenu::Menu& dialogue = PanelData().levelUp;
        DisplayEffect(dialogue.collectEffect.Get(), dialogue.collectEffectDelay.Get(), [this] { EndDialogue(); });
    });
}

void MainMenuPanel::WatchLevelUpAdvert() {
    IdleTemplateGameManager& manager = GameManager();
    // Closing comes before the test, so the dialogue goes away whether the advert follows or the
    // level-up has gone.
    SetCurrentMenuState(MenuState::None);
    if (!manager.LevelUpAvailable()) return;
    manager.LevelUpAdvert([this](bool, const Change& reward) {
        UiDataPanelIdleMainMenu::Menu& dialogue = PanelData().levelUp;
        SetCurrentMenuState(MenuState::LevelUp2);
        Show(dialogue.rewardText, reward->LinkedAmount());
        // Without a button no press could ever release the reward, so it is released here.
        if (!dialogue.collectButton) return reward->Release();
        // The reward is captured by copy, since the parameter is a reference that need not outlive
        // this callback, while the press comes later.
        Once(dialogue.collectButton->pressedAction, [this, reward] {
            reward->Release();
            UiDataPanelIdleMainMenu::Menu& menu = PanelData().levelUp;
            DisplayEffect(menu.collectEffect.Get(), menu.collectEffectDelay.Get(),
                          [this] { SetCurrentMenuState(MenuState::None); });
        });
    });
}

void MainMenuPanel::EndDialogue() {
    // ShowUnlocks sets its own menu state, so None is set only when there is no offer.
    if (!ShowUnlocks()) SetCurrentMenuState(MenuState::None);
}

// The offline and reward dialogues: a one-shot collect that releases the credit.

void MainMenuPanel::OnOnline(std::int32_t /*offlineSeconds*/, const Change& reward) {
    UiDataPanelIdleMainMenu::Menu& dialogue = PanelData().offlineReward;
    SetCurrentMenuState(MenuState::OfflineRewards2);
    Show(dialogue.rewardText, reward->LinkedAmount());
    if (!dialogue.collectButton) return reward->Release();
    Once(dialogue.collectButton->pressedAction, [this, reward] {
        UiDataPanelIdleMainMenu::Menu& menu = PanelData().offlineReward;
        DisplayEffect(menu.collectEffect.Get(), menu.collectEffectDelay.Get(),
                      [this] { SetCurrentMenuState(MenuState::None); });
        reward->Release();
    });
}

void MainMenuPanel::OnReward(RewardType type, const Change& change) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!(change->Amount() > SmallestFloat)) return;
    UiDataPanelIdleMainMenu::Menu& dialogue = PanelData().reward;
    SetCurrentMenuState(MenuState::Reward);
    Show(dialogue.rewardText, change->Amount());
    if (!dialogue.collectButton) return change->Release();
    Once(dialogue.collectButton->pressedAction, [this, type, change] {
        // The amount is logged before the release, while the change is still held.
        GameManager().LogCurrencySource("Reward", std::string(EnumName(type)), change->Amount());
        change->Release();
        UiDataPanelIdleMainMenu::Menu& menu = PanelData().reward;
        DisplayEffect(menu.collectEffect.Get(), menu.collectEffectDelay.Get(),
                      [this] { SetCurrentMenuState(MenuState::None); });
    });
}

bool MainMenuPanel::ShowUnlocks() {
    const MetaDataStorageIdleUnlocks* offer = GameManager().GetUnlocks();
    if (!offer) return false;
    // The selector is set before the menu state, so the menu opens on the right kind of offer.
    if (auto* selector = PanelData().unlocksSelector.Get()) selector->SetCurrentState(offer->type);
    SetCurrentMenuState(MenuState::Unlocks);
    return true;
}

}  // namespace Template
