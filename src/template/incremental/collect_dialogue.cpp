/*
 * Runs the payout dialogue, the coin collector that follows it and the level-up dialogue, all
 * writing to UI nodes owned elsewhere. `Init` must run before `Show`, which stores the amounts and
 * writes them to the nodes. Collecting, either directly or after a rewarded advert, informs the
 * meta manager, starts the collector and hides the dialogue. On its next frame the collector
 * reports back through `CoinsCollected`, which passes the news to the meta manager. The level-up
 * controller works apart from this, counting its bonuses up in a routine and reporting when it is
 * dismissed.
 */
#include "template/incremental/collect_dialogue.h"

#include "engine/animation/clip_player.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/maths.h"
#include "engine/scene/scene_object.h"
#include "services/analytics/template_analytics_manager.h"

namespace Template::Incremental {

using Kelvane::Localisation::LocalisationString;

namespace {

// The clip player is optional. Without one nothing plays, so the callers also set the canvas state
// themselves.
void Play(Component& owner, std::string_view clip) {
    if (auto* player = owner.GetObject().GetComponent<ClipPlayer>()) player->Play(clip);
}

}  // namespace

// The strings are registered apart from the C++ names, so renaming a member does not change the
// name it is registered under.
void CollectDialogue::Describe(TypeBuilder<CollectDialogue>& type) {
    type.Base<Component>()
        .Field("currencyTextTransform", &CollectDialogue::currencyTextTransform)
        .Method("Collect", &CollectDialogue::Collect)
        .Method("CollectDouble", &CollectDialogue::CollectDouble);
}

bool CollectDialogue::IsVisible() const {
    // An alpha that was never assigned counts as hidden, and so does a dialogue before `Init`.
    return nodes && nodes->collectCanvas && nodes->collectCanvas->alpha.Assigned() &&
           nodes->collectCanvas->alpha.Value() > 0;
}

void CollectDialogue::Init(MetaGameManager& metaGameManager, ProfileManager& profile, IAdvertPlatform* adverts,
                           TemplateAnalyticsManager* analytics, UiDataPanelIncremental& incrementalUI,
                           IncrementalCoinCollector& collector) {
    metaManager = &metaGameManager;
    profileManager = &profile;
    advertManager = adverts;
    analyticsManager = analytics;
    nodes = &incrementalUI;
    coinCollector = &collector;
}

// A missing advert platform or meta manager counts as no advert. A true result therefore also
// guarantees that `advertManager` can be dereferenced, which `CollectDouble` relies on.
bool CollectDialogue::IsRewardedAdAvailable() const {
    return advertManager && metaManager && !metaManager->AdsDisabledMode() && advertManager->Initialised() &&
           advertManager->HasAdOfType(AdType::VideoReward);
}

void CollectDialogue::Show(const std::string& title, bool offlineEarnings, std::int64_t start, std::int64_t payout,
                           int reward, int target) {
    // These four fields must be set before `ShowAmounts`, which computes every displayed figure
    // from them.
    startAmount = start;
    amount = payout;
    rewardMultiplier = reward;
    targetMultiplier = std::max(1, target);
    if (nodes->collectTitle) nodes->collectTitle->text.SetValue(LocalisationString(title));
    if (nodes->collectDescription) {
        nodes->collectDescription->text.SetValue(
            LocalisationString(std::string(offlineEarnings ? OfflineDescription : Description)));
    }
    ShowAmounts();
    // The offer is logged only when an advert can be shown at this moment, not when one turns up
    // later while the dialogue is open.
    if (IsRewardedAdAvailable() && analyticsManager && profileManager) {
        analyticsManager->LogIncrementalDoubleRewardOffered(profileManager->CurrentLevel(), rewardMultiplier);
    }
    OnRewardedAdReady();
    Play(*this, ShowPanel);
    // The alpha is set here as well as by the clip, so `IsVisible` holds as soon as this returns.
    if (auto* group = nodes->collectCanvas.Get()) {
        group->alpha.SetValue(1.f);
        group->blocksRaycasts.SetValue(true);
        group->interactable.SetValue(true);
    }
}

void CollectDialogue::ShowAmounts() {
    if (nodes->collectCurrencyValue) nodes->collectCurrencyValue->Override(GroupedNumber(ShownAmount()));
    if (auto* base = nodes->collectBaseMultiplierValue.Get()) {
        if (targetMultiplier > 1) {
            base->Override("x" + std::to_string(targetMultiplier));
        } else {
            // Withdraws the text of an earlier show, so that a multiplier of 1 does not leave an
            // old "x2" standing.
            base->CancelOverride();
        }
    }
    // The two multipliers add up less one, rather than multiply. With an amount of 100, a reward
    // of 3 and a target of 2, the payout shows 200 with "x2", and the advert payout shows 100 * (3
    // + 2 - 1) = 400 with "x4".
    const int multiplied = rewardMultiplier + targetMultiplier - 1;
    if (nodes->collectCurrencyMultipliedValue) {
        nodes->collectCurrencyMultipliedValue->Override(GroupedNumber(ShownMultipliedAmount()));
    }
    if (nodes->collectMultiplierValue) nodes->collectMultiplierValue->Override("x" + std::to_string(multiplied));
}

void CollectDialogue::AddAmount(std::int64_t extra) {
    // The extra is a raw amount that both multipliers still apply to: 100 plus 50 with a target of
    // 2 shows 300.
    amount += extra;
    ShowAmounts();
}

// Brings the advert button and its toggle in line with the current availability. It can run
// repeatedly: `Show` calls it, and so does a cancelled advert.
void CollectDialogue::OnRewardedAdReady() {
    const bool available = IsRewardedAdAvailable();
    if (nodes->collectDoubleButton) nodes->collectDoubleButton->pressEnabled.SetValue(available);
    if (nodes->collectDoubleToggle) {
        nodes->collectDoubleToggle->SetCurrentState(available ? Kelvane::Ui::ToggleState::On
                                                              : Kelvane::Ui::ToggleState::Off);
    }
}

void CollectDialogue::Hide() {
    Play(*this, HidePanel);
    if (auto* group = nodes->collectCanvas.Get()) {
        group->alpha.SetValue(0.f);
        group->blocksRaycasts.SetValue(false);
        group->interactable.SetValue(false);
    }
}

void CollectDialogue::Collect() {
    // `Hide` sets the alpha to 0, so a second press after collecting does nothing.
    if (!metaManager || !IsVisible()) return;
    metaManager->Collect(false);
    if (coinCollector) {
        coinCollector->Collect(*this, nodes->topBarCurrency.Get(), currencyTextTransform.Get(), false, startAmount,
                               ShownAmount());
    }
    Hide();
}

void CollectDialogue::CollectDouble() {
    if (!IsRewardedAdAvailable()) return;
    // The advert ends at some later time, when the dialogue may be gone, so the callbacks hold a
    // `Ref` and test it.
    Ref<CollectDialogue> self(this);
    const auto served = AdvertServedLogger(analyticsManager, AdType::VideoReward, AdvertServedReason::Bonus);
    advertManager->DisplayAd(
        AdType::VideoReward,
        [self, served] {
            // Logged before the dialogue is checked, so a completed advert is recorded even if the
            // dialogue has gone.
            served(AdvertServedStatus::Default, "");
            if (!self || !self->metaManager) return;
            self->metaManager->Collect(true);
            if (self->coinCollector) {
                self->coinCollector->Collect(*self, self->nodes->topBarCurrency.Get(),
                                             self->currencyTextTransform.Get(), true, self->startAmount,
                                             self->ShownMultipliedAmount());
            }
            self->Hide();
            if (self->analyticsManager && self->profileManager) {
                self->analyticsManager->LogIncrementalDoubleRewardClaimed(self->profileManager->CurrentLevel(),
                                                                          self->rewardMultiplier);
            }
            self->metaManager->RequestAllAds(false);
        },
        [self, served] {
            served(AdvertServedStatus::Cancelled, "");
            if (self) self->OnRewardedAdReady();
        },
        [served](const std::string& error) { served(AdvertServedStatus::Error, error); }, nullptr,
        std::string(EnumName(AdvertServedReason::Bonus)));
}

// Called by the collector when it finishes, not by the buttons.
void CollectDialogue::CoinsCollected() {
    if (metaManager) metaManager->CoinsCollected();
}

void CollectDialogue::InteractableCollect(std::int64_t startValue, std::int64_t value) {
    if (coinCollector)
        coinCollector->CollectMidGame(nodes->topBarCurrency.Get(), currencyTextTransform.Get(), startValue, value);
}

// Common start of both kinds of collection. Activating the object lets its next frame reach
// `OnCollectDone`, so everything the collection needs is stored first.
void IncrementalCoinCollector::Start(Kelvane::Ui::UiDataStorageNodeStringValue* currency, RectTransform* text,
                                     std::int64_t startingAmount, Vector2 position) {
    currentAmount = static_cast<double>(startingAmount);
    currencyValue = currency;
    currencyText = text;
    GetObject().SetActive(true);
    if (auto* rect = GetObject().GetComponent<RectTransform>()) rect->SetAnchoredPosition(position);
}

void IncrementalCoinCollector::Collect(CollectDialogue& dialogue, Kelvane::Ui::UiDataStorageNodeStringValue* currency,
                                       RectTransform* text, bool collectDouble, std::int64_t startingAmount,
                                       std::int64_t /*amount*/) {
    // A collection started while another is pending replaces its dialogue, and only the latest one
    // is told.
    collectDialogue = &dialogue;
    Start(currency, text, startingAmount, collectDouble ? doublePosition : collectPosition);
}

void IncrementalCoinCollector::CollectMidGame(Kelvane::Ui::UiDataStorageNodeStringValue* currency, RectTransform* text,
                                              std::int64_t startingAmount, std::int64_t /*amount*/) {
    // Coins won during a round are credited by the meta layer itself; no dialogue waits for them.
    collectDialogue = nullptr;
    Start(currency, text, startingAmount, collectPosition);
}

void IncrementalCoinCollector::OnCollectDone() {
    // Once deactivated, further calls do nothing, so each start is reported at most once.
    if (!GetObject().ActiveSelf()) return;
    GetObject().SetActive(false);
    // The reference is cleared and the object deactivated before the call. If `CoinsCollected`
    // leads to a new collection, that one's dialogue and active state are not overwritten.
    if (Ref<CollectDialogue> dialogue = std::exchange(collectDialogue, nullptr)) dialogue->CoinsCollected();
}

void PlayerLevelUpController::Describe(TypeBuilder<PlayerLevelUpController>& type) {
    type.Base<Component>()
        .Field("levelUpTitles", &PlayerLevelUpController::levelUpTitles)
        .Field("delayNumbersIncrement", &PlayerLevelUpController::delayNumbersIncrement)
        .Field("incrementTime", &PlayerLevelUpController::incrementTime)
        .Method("HideUIPanel", &PlayerLevelUpController::HideUIPanel);
}

void PlayerLevelUpController::ShowUIPanel(LevelUpInfo info, UiDataPanelIncremental& nodes, MetaGameManager& meta) {
    incrementalUI = &nodes;
    metagameManager = &meta;
    if (nodes.levelUpTitle) {
        nodes.levelUpTitle->text.SetValue(
            LocalisationString(levelUpTitles ? levelUpTitles->GetString(info.level - 1) : std::string()));
    }
    if (nodes.levelUpBadgeLevelText) {
        nodes.levelUpBadgeLevelText->text.SetValue(LocalisationString(std::to_string(info.level)));
    }
    // Shows the values from before the level-up, which stay on screen during the delay. A current
    // bonus of 30 with an increment of 10 starts at 20.
    UpdateUpgrade0Text(info.currentUpgrade0Bonus - info.upgrade0PercentIncrement);
    UpdateCurrencyText(info.currentCurrencyBonus - info.currencyPercentIncrement);
    // The new count starts only after the object is active again, so this switch off and on cannot
    // interrupt it.
    GetObject().SetActive(false);
    GetObject().SetActive(true);
    // A count still running from an earlier show would write to the same two texts as the new one.
    counting.Stop();
    counting = StartRoutine(LerpLevelIncrease(info));
    EnableUIPanel(true);
    Play(*this, CollectDialogue::ShowPanel);
}

void PlayerLevelUpController::HideUIPanel() {
    EnableUIPanel(false);
    Play(*this, CollectDialogue::HidePanel);
    // Comes last, so the panel no longer takes input when the meta manager reacts to the
    // dismissal.
    if (metagameManager) metagameManager->LevelUpPanelDismissed();
}

void PlayerLevelUpController::EnableUIPanel(bool toggle) {
    if (!incrementalUI || !incrementalUI->levelUpCanvas) return;
    incrementalUI->levelUpCanvas->interactable.SetValue(toggle);
    incrementalUI->levelUpCanvas->blocksRaycasts.SetValue(toggle);
    // The dialogue has no clips of its own to fade it: without them the alpha follows too.
    if (!GetObject().GetComponent<ClipPlayer>()) incrementalUI->levelUpCanvas->alpha.SetValue(toggle ? 1.f : 0.f);
}

void PlayerLevelUpController::UpdateUpgrade0Text(int value) {
    if (incrementalUI && incrementalUI->levelUpUpgradeBonusValue) {
        incrementalUI->levelUpUpgradeBonusValue->Override(std::to_string(value));
    }
}

void PlayerLevelUpController::UpdateCurrencyText(int value) {
    if (incrementalUI && incrementalUI->levelUpCurrencyBonusValue) {
        incrementalUI->levelUpCurrencyBonusValue->Override(std::to_string(value));
    }
}

// The info is taken by value because the routine outlives the call that starts it, and a reference
// could dangle after the first wait.
Routine PlayerLevelUpController::LerpLevelIncrease(LevelUpInfo info) {
    float time = 0;
    co_await Seconds(delayNumbersIncrement);
    const int upgradeFrom = info.currentUpgrade0Bonus - info.upgrade0PercentIncrement;
    const int currencyFrom = info.currentCurrencyBonus - info.currencyPercentIncrement;
    while (time <= incrementTime) {
        time += Time().DeltaTime();
        // Progress as a fraction of the increment time. At 0.25 of 1 second, a bonus going from 20
        // to 30 stands at 22.5 and is shown as 22.
        const float t = InverseLerp(0, incrementTime, time);
        UpdateUpgrade0Text(
            Truncate(Lerp(static_cast<float>(upgradeFrom), static_cast<float>(info.currentUpgrade0Bonus), t)));
        UpdateCurrencyText(
            Truncate(Lerp(static_cast<float>(currencyFrom), static_cast<float>(info.currentCurrencyBonus), t)));
        co_await NextFrame();
    }
    // Frame steps rarely land on the end time and fractions are cut off, so the exact final values
    // are written once more.
    UpdateUpgrade0Text(info.currentUpgrade0Bonus);
    UpdateCurrencyText(info.currentCurrencyBonus);
    co_await NextFrame();
}

}  // namespace Template::Incremental
