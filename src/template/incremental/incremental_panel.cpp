/*
 * Shows the player's profile and the round's score on the mini-game panel, and turns presses on
 * the upgrade buttons into purchases or rewarded adverts. Setup finds the widgets below the main
 * canvas and hands each the profile and the nodes it writes to. After that data flows one way: the
 * meta layer changes the profile, then calls a refresh, and the widgets read the profile again.
 * Widgets and nodes are optional and tested before use, but the panel's data node and the profile
 * must be set before any refresh. A free upgrade offer lives in the button that holds it, along
 * with the advert platform that can serve it.
 */
#include "template/incremental/incremental_panel.h"

#include "data/localisation/locale.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/format.h"
#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "services/analytics/template_analytics_manager.h"
#include "template/incremental/collect_dialogue.h"

namespace Template::Incremental {

using Kelvane::Ui::UiDataStorageNodeNumberText;
using Kelvane::Ui::UiDataStorageNodeStringValue;

namespace {

// The three values change together: a group that was merely transparent would still catch touches,
// and the game manager accepts a tap only where it hits no UI. The upgrade panel is hidden this
// way for the length of a round.
void SetCanvasGroup(Kelvane::Ui::UiDataStorageNodeCanvasGroup* group, bool shown) {
    if (!group) return;
    group->alpha.SetValue(shown ? 1.f : 0.f);
    group->blocksRaycasts.SetValue(shown);
    group->interactable.SetValue(shown);
}

}  // namespace

// With an English culture 1234567 becomes 1,234,567.
std::string GroupedNumber(std::int64_t value) {
    return FormatNumber(value, "N0", Kelvane::Locale::CultureInfo());
}

void UiDataPanelIncremental::Describe(TypeBuilder<UiDataPanelIncremental>& type) {
    using P = UiDataPanelIncremental;
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
        .Field("rootCanvas", &P::rootCanvas)
        .Field("ftueText", &P::ftueText)
        .Field("ftueSelector", &P::ftueSelector)
        .Field("topBarCurrency", &P::topBarCurrency)
        .Field("topBarIcon", &P::topBarIcon)
        .Field("topBarLevel", &P::topBarLevel)
        .Field("topBarStartScore", &P::topBarStartScore)
        .Field("topBarTargetScore", &P::topBarTargetScore)
        .Field("currentScore", &P::currentScore)
        .Field("bestScore", &P::bestScore)
        .Field("levelInfoCurrentLevel", &P::levelInfoCurrentLevel)
        .Field("levelInfoNextLevel", &P::levelInfoNextLevel)
        .Field("levelInfoCurrentUpgradeBonus", &P::levelInfoCurrentUpgradeBonus)
        .Field("levelInfoCurrentEarningsBonus", &P::levelInfoCurrentEarningsBonus)
        .Field("levelInfoNextUpgradeBonus", &P::levelInfoNextUpgradeBonus)
        .Field("levelInfoNextEarningsBonus", &P::levelInfoNextEarningsBonus)
        .Field("upgradeCanvas", &P::upgradeCanvas)
        .Field("upgrade0Cost", &P::upgrade0Cost)
        .Field("upgrade1Cost", &P::upgrade1Cost)
        .Field("upgrade2Cost", &P::upgrade2Cost)
        .Field("upgrade0Level", &P::upgrade0Level)
        .Field("upgrade1Level", &P::upgrade1Level)
        .Field("upgrade2Level", &P::upgrade2Level)
        .Field("collectCanvas", &P::collectCanvas)
        .Field("collectTitle", &P::collectTitle)
        .Field("collectDescription", &P::collectDescription)
        .Field("collectCurrencyValue", &P::collectCurrencyValue)
        .Field("collectCurrencyMultipliedValue", &P::collectCurrencyMultipliedValue)
        .Field("collectMultiplierValue", &P::collectMultiplierValue)
        .Field("collectBaseMultiplierValue", &P::collectBaseMultiplierValue)
        .Field("collectDoubleButton", &P::collectDoubleButton)
        .Field("collectDoubleToggle", &P::collectDoubleToggle)
        .Field("levelUpCanvas", &P::levelUpCanvas)
        .Field("levelUpTitle", &P::levelUpTitle)
        .Field("levelUpBadgeLevelText", &P::levelUpBadgeLevelText)
        .Field("levelUpUpgradeBonusValue", &P::levelUpUpgradeBonusValue)
        .Field("levelUpCurrencyBonusValue", &P::levelUpCurrencyBonusValue);
}

// The order matters. Nodes() needs the panel data, the coin collector needs the main canvas, and
// the two updates at the end need widgets that have already been given their profile and nodes.
// The caller must have stored this panel in the meta manager first, because GetCoinCollector reads
// the canvas back through it.
void UiPanelIncremental::Setup(MetaGameManager& metaManager, ProfileManager& profile, IAdvertPlatform* advertManager,
                               TemplateAnalyticsManager* analyticsManager) {
    incrementalUI = GetPanelData<UiDataPanelIncremental>();
    metagameManager = &metaManager;
    profileManager = &profile;
    mainCanvas = Data().GetObject().GetComponentInChildren<Canvas>(true);
    // A panel without a canvas is searched from its own root instead.
    SceneObject& root = mainCanvas ? mainCanvas->GetObject() : Data().GetObject();
    UiDataPanelIncremental& nodes = Nodes();

    // The position in this table is the numeric value of the upgrade id, so the pairs must stay in
    // the enum's order or a button would show another upgrade's level and cost.
    const std::array<std::pair<UiDataStorageNodeNumberText*, UiDataStorageNodeStringValue*>, UpgradeCount> slots = {
        std::pair{nodes.upgrade0Level.Get(), nodes.upgrade0Cost.Get()},
        std::pair{nodes.upgrade1Level.Get(), nodes.upgrade1Cost.Get()},
        std::pair{nodes.upgrade2Level.Get(), nodes.upgrade2Cost.Get()}};
    // One slot per upgrade; a second button of the same upgrade is left alone.
    for (UpgradeButton* button : root.GetComponentsInChildren<UpgradeButton>()) {
        // The cast to an unsigned type makes a negative id a very large number, so the single
        // range check below rejects it as well.
        const auto slot = static_cast<std::size_t>(button->GetUpgradeId());
        if (slot >= UpgradeCount || upgradeButtons[slot]) continue;
        upgradeButtons[slot] = button;
        button->Init(metaManager, profile, slots[slot].first, slots[slot].second);
    }
    if ((collectDialogue = root.GetComponentInChildren<CollectDialogue>())) {
        collectDialogue->Init(metaManager, profile, advertManager, analyticsManager, nodes,
                              metaManager.GetCoinCollector());
    }
    levelUpDialogue = root.GetComponentInChildren<PlayerLevelUpController>();
    if ((scoreBar = root.GetComponentInChildren<ScoreBar>())) scoreBar->Init(profile, nodes);
    levelInfoPopup = root.GetComponentInChildren<LevelInfoPopup>(true);
    UpdateAllScoreUI(0);
    RefreshUI();
}

// Reads the target and the best score from the profile again, so it suits the start and end of a
// round; UpdateCurrentScoreUI is the lighter call made on each frame of play.
void UiPanelIncremental::UpdateAllScoreUI(float currentScore) {
    if (scoreBar) scoreBar->UpdateAllScores(currentScore);
}

void UiPanelIncremental::UpdateCurrentScoreUI(float score) {
    if (scoreBar) scoreBar->UpdateCurrentScore(score);
}

// Nothing here listens to the profile, so this has to be called after coins, levels or upgrades
// change. A change of coins can alter which buttons are affordable, which is why each button is
// refreshed and not just the one pressed.
void UiPanelIncremental::RefreshUI() {
    for (const auto& button : upgradeButtons) {
        if (button) button->RefreshState();
    }
    UiDataPanelIncremental& nodes = Nodes();
    if (nodes.topBarCurrency)
        nodes.topBarCurrency->Override(GroupedNumber(profileManager->GetCurrency(CurrencyId::Coins)));
    if (nodes.topBarLevel) nodes.topBarLevel->SetNumber(profileManager->CurrentLevel());
    // Levels count from 1 and the images from 0, so level 1 shows image 0.
    if (nodes.topBarIcon) nodes.topBarIcon->index.SetValue(profileManager->CurrentLevel() - 1);
    if (levelInfoPopup) levelInfoPopup->Refresh(*profileManager, nodes);
}

// Picks the hint from the profile: Done once the first purchase has been made, otherwise Upgrade
// or Start depending on the coins. Since it can bring the hint back, a caller that wants it hidden
// must call TurnFTUEOff afterwards.
void UiPanelIncremental::CheckFTUE() {
    auto* selector = Nodes().ftueSelector.Get();
    if (!selector) return;
    if (profileManager->FTUECompleted()) {
        selector->SetCurrentState(IncrementalFtueState::Done);
        return;
    }
    // The first upgrade alone decides. At a cost of 50, a player with 50 coins is sent to the
    // upgrade and one with 49 is told to play.
    const bool affordable =
        profileManager->GetCurrency(CurrencyId::Coins) >= profileManager->GetUpgradeCost(UpgradeId::Upgrade0);
    selector->SetCurrentState(affordable ? IncrementalFtueState::Upgrade : IncrementalFtueState::Start);
}

void UiPanelIncremental::TurnFTUEOff() {
    if (auto* selector = Nodes().ftueSelector.Get()) selector->SetCurrentState(IncrementalFtueState::Done);
}

// Keeps at most one free offer on the panel. While a button holds one, a new call just counts
// toward its withdrawal; otherwise one of the buttons present is picked at random.
void UiPanelIncremental::OfferFreeUpgrade(IAdvertPlatform* advertManager, TemplateAnalyticsManager* analyticsManager) {
    std::vector<UpgradeButton*> present;
    for (const auto& button : upgradeButtons) {
        if (!button) continue;
        if (button->HasFreeUpgrade()) {
            button->IntrementFreeUpgradeCounter();
            return;
        }
        present.push_back(button.Get());
    }
    // Leaving here also keeps the random range below from being empty.
    if (present.empty()) return;
    present[static_cast<std::size_t>(App().GetRandom().Range(0, static_cast<int>(present.size())))]->OfferFreeUpgrade(
        advertManager, analyticsManager);
}

void UiPanelIncremental::SetUpgradePanelEnabled(bool enabled) {
    SetCanvasGroup(Nodes().upgradeCanvas.Get(), enabled);
}

void UiPanelIncremental::ShowCollectDialogue(const std::string& title, bool offlineEarnings, std::int64_t startAmount,
                                             std::int64_t amount, int rewardMultiplier, int targetMultiplier) {
    if (collectDialogue) {
        collectDialogue->Show(title, offlineEarnings, startAmount, amount, rewardMultiplier, targetMultiplier);
    }
}

void UpgradeButton::Describe(TypeBuilder<UpgradeButton>& type) {
    type.Base<Button>()
        .Field("upgradeId", &UpgradeButton::upgradeId)
        .Field("icon", &UpgradeButton::icon)
        .Field("freeUpgradeicon", &UpgradeButton::freeUpgradeicon)
        .Field("pulse", &UpgradeButton::pulse)
        .Field("shine", &UpgradeButton::shine);
}

// The meta manager doubles as the mark of a finished set-up: a second call returns at once, so the
// click handler is not connected again and the first nodes stay.
void UpgradeButton::Init(MetaGameManager& metagameManager, ProfileManager& profile, UiDataStorageNodeNumberText* level,
                         UiDataStorageNodeStringValue* cost) {
    if (metaManager) return;
    clicked = Clicked.Add([this] { OnButtonPressed(); });
    metaManager = &metagameManager;
    profileManager = &profile;
    analyticsManager = metagameManager.AnalyticsManager();
    levelNode = level;
    costNode = cost;
    confetti = GetObject().GetComponentInChildren<ParticleSystem>(true);
}

// The advert manager is held only while an offer stands, so without an offer this is false
// whatever the platform could serve.
bool UpgradeButton::AdAvailable() const {
    return advertManager && metaManager && !metaManager->AdsDisabledMode() &&
           advertManager->HasAdOfType(AdType::VideoReward);
}

// Draws the button from the profile and the offer flag, and does nothing before Init. It may
// itself withdraw an offer, so callers should not assume that the offer is still there afterwards.
void UpgradeButton::RefreshState() {
    if (!profileManager) return;
    // Done first so that the rest draws the final state: an offer whose video is no longer
    // available turns back into a price within the same call.
    if (!hasFreeUpgrade || !AdAvailable()) ClearFreeUpgrade();
    if (levelNode) levelNode->SetNumber(profileManager->GetUpgradeLevel(upgradeId));
    if (icon) icon->GetObject().SetActive(!hasFreeUpgrade);
    for (SceneObject* extra : {freeUpgradeicon ? &freeUpgradeicon->GetObject() : nullptr, pulse.Get(), shine.Get()}) {
        if (extra) extra->SetActive(hasFreeUpgrade);
    }
    if (hasFreeUpgrade) {
        if (costNode) costNode->Override("FREE");
        // A free upgrade is paid for with an advert, so the coins are not checked.
        SetInteractable(true);
        // The shine sweeps only over the button's opaque pixels.
        Engine::Image* glint = shine ? shine->GetComponent<Engine::Image>() : nullptr;
        if (glint && glint->GetMaterialAsset()) glint->GetMaterialAsset()->SetNumber(ShineAlphaClip, 1);
        return;
    }
    const std::int64_t cost = profileManager->GetUpgradeCost(upgradeId);
    if (costNode) costNode->Override(GroupedNumber(cost));
    // Coins equal to the cost are enough: 100 coins buy an upgrade that costs 100.
    SetInteractable(profileManager->GetCurrency(CurrencyId::Coins) >= cost);
}

void UpgradeButton::OfferFreeUpgrade(IAdvertPlatform* platform, TemplateAnalyticsManager* analytics) {
    // Logged when an offer begins, not when a standing one is renewed.
    if (!hasFreeUpgrade && analytics && metaManager) {
        analytics->LogIncrementalFreeUpgradeOffered(metaManager->GetPlayerLevel(), std::string(EnumName(upgradeId)));
    }
    // The platform and the flag must be set before RefreshState, which withdraws any offer for
    // which AdAvailable is false.
    advertManager = platform;
    analyticsManager = analytics;
    hasFreeUpgrade = true;
    freeUpgradeCounter = 0;
    RefreshState();
}

// Called in place of a new offer while this one is ignored. The count starts at 0 when the offer
// is made, so with a limit of 3 the next two calls leave it standing and the third withdraws it.
void UpgradeButton::IntrementFreeUpgradeCounter() {
    if (++freeUpgradeCounter < withdrawAfterOffers) return;
    freeUpgradeCounter = 0;
    ClearFreeUpgrade();
    RefreshState();
}

void UpgradeButton::ClearFreeUpgrade() {
    // The meta manager is told only when an offer really stood, since RefreshState also comes
    // through here for buttons that never had one.
    if (hasFreeUpgrade && metaManager) metaManager->FreeUpgradeCleared();
    hasFreeUpgrade = false;
    advertManager = nullptr;
}

void UpgradeButton::ShowConfetti() {
    if (!confetti) return;
    // Particles left from an earlier press are removed, so quick presses do not pile up beyond one
    // burst of 24.
    confetti->Clear();
    confetti->Emit(24);
}

// A normal press buys at once. A press on a free offer shows a rewarded video, and the upgrade is
// granted in the first callback, once the video has been completed.
void UpgradeButton::OnButtonPressed() {
    if (!metaManager) return;
    if (!hasFreeUpgrade) {
        metaManager->UpgradeButtonPressed(upgradeId, false);
        ShowConfetti();
        return;
    }
    if (!AdAvailable()) return;
    // The callbacks run later, when the button may already be gone, so they hold a handle and test
    // it instead of using this directly.
    Ref<UpgradeButton> self(this);
    const auto served = AdvertServedLogger(analyticsManager, AdType::VideoReward, AdvertServedReason::Upgrade);
    // Each outcome is logged through the same logger. Completion grants the upgrade, cancelling
    // may withdraw the offer, and an error is only logged, which leaves the offer in place for
    // another press.
    advertManager->DisplayAd(
        AdType::VideoReward,
        [self, served] {
            served(AdvertServedStatus::Default, "");
            if (!self || !self->metaManager) return;
            self->metaManager->UpgradeButtonPressed(self->upgradeId, true);
            self->ShowConfetti();
            // The purchase above already refreshed the panel while the offer was standing, so the
            // offer is cleared here and the button drawn once more to show its new price.
            self->ClearFreeUpgrade();
            self->RefreshState();
        },
        [self, served] {
            served(AdvertServedStatus::Cancelled, "");
            // A cancelled video keeps the offer as long as another one is ready to be shown;
            // without one the button goes back to its price.
            if (!self || self->AdAvailable()) return;
            self->ClearFreeUpgrade();
            self->RefreshState();
        },
        [served](const std::string& error) { served(AdvertServedStatus::Error, error); }, nullptr,
        std::string(EnumName(AdvertServedReason::Upgrade)));
}

void UpgradeButton::Refresh() {
    Button::Refresh();
    for (Selectable* other : GetObject().GetComponentsInChildren<Selectable>()) {
        // The search can return the button itself, whose flag is the source and must not be
        // written from here.
        if (other != this) other->SetInteractable(Interactable());
    }
}

// The fraction is clamped, so a marker never leaves the bar: on a parent 400 wide, 0.25 gives x =
// 100 and 1.3 gives 400. The height stays as laid out.
void DistancePanel::SetPosition(float normalisedPosition) {
    auto* rect = GetObject().GetComponent<RectTransform>();
    SceneObject* parent = GetObject().Parent();
    auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!rect || !parentRect) return;
    rect->SetAnchoredPosition({Clamp01(normalisedPosition) * parentRect->Size().x, rect->AnchoredPosition().y});
}

// A distance of 0 hides the whole marker, though the label still receives the number.
void DistancePanel::SetText(int distance, UiDataStorageNodeNumberText* label) {
    GetObject().SetActive(distance > 0);
    if (label) label->SetNumber(distance);
}

void ScoreBar::Describe(TypeBuilder<ScoreBar>& type) {
    type.Base<Component>()
        .Field("currentScorePanel", &ScoreBar::currentScorePanel)
        .Field("bestScorePanel", &ScoreBar::bestScorePanel);
}

void ScoreBar::Init(ProfileManager& profile, UiDataPanelIncremental& incrementalUI) {
    profileManager = &profile;
    startScore = incrementalUI.topBarStartScore;
    targetScore = incrementalUI.topBarTargetScore;
    currentScore = incrementalUI.currentScore;
    bestScore = incrementalUI.bestScore;
    slider = GetObject().GetComponent<Slider>();
}

// The limits go in before the score, because UpdateCurrentScore places its marker by the slider's
// normalised value, which depends on them.
void ScoreBar::UpdateAllScores(float score) {
    if (!profileManager) return;
    const float target = profileManager->TargetScore();
    if (startScore) startScore->SetNumber(0);
    if (targetScore) targetScore->SetNumber(target);
    if (slider) slider->SetLimits(0, target);
    UpdateCurrentScore(score);
    if (!bestScorePanel) return;
    const int best = profileManager->BestScore();
    bestScorePanel->SetText(best, bestScore.Get());
    // A best score of 150 against a target of 200 puts the marker at 0.75. A target of 0 would
    // mean a division by zero, so the marker then stays at the left.
    bestScorePanel->SetPosition(target > 0 ? static_cast<float>(best) / target : 0);
}

void ScoreBar::UpdateCurrentScore(float score) {
    if (slider) slider->SetValueWithoutNotify(score);
    if (!currentScorePanel) return;
    currentScorePanel->SetText(Truncate(score), currentScore.Get());
    // Taking the fraction from the slider keeps the marker at the end of the filled part; without
    // a slider it stays at the left.
    currentScorePanel->SetPosition(slider ? slider->NormalisedValue() : 0);
}

void LevelInfoPopup::Describe(TypeBuilder<LevelInfoPopup>& type) {
    type.Base<Component>().Method("Dismiss", &LevelInfoPopup::Dismiss);
}

// Also runs while the pop-up is closed, as part of each panel refresh, so its texts are current
// when it opens.
void LevelInfoPopup::Refresh(const ProfileManager& profile, UiDataPanelIncremental& nodes) {
    const int level = profile.CurrentLevel();
    if (nodes.levelInfoCurrentLevel) nodes.levelInfoCurrentLevel->SetNumber(level);
    if (nodes.levelInfoNextLevel) nodes.levelInfoNextLevel->SetNumber(level + 1);
    const std::pair<UiDataStorageNodeStringValue*, int> texts[] = {
        {nodes.levelInfoCurrentUpgradeBonus.Get(), profile.LevelUpgradeBonus()},
        {nodes.levelInfoCurrentEarningsBonus.Get(), profile.LevelCurrencyBonus()},
        {nodes.levelInfoNextUpgradeBonus.Get(), profile.NextLevelUpgradeBonus()},
        {nodes.levelInfoNextEarningsBonus.Get(), profile.NextLevelCurrencyBonus()}};
    for (const auto& [node, value] : texts) {
        if (node) node->Override(std::to_string(value));
    }
}

void LevelInfoPopup::Show() {
    GetObject().SetActive(true);
}

void LevelInfoPopup::Dismiss() {
    GetObject().SetActive(false);
}

}  // namespace Template::Incremental
