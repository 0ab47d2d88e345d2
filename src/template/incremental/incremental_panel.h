#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas/controls.h"
#include "template/incremental/meta_game_manager.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/ui_manager.h"
#include "ui/model/values/value_types.h"

namespace Engine {
class Canvas;
class ClipPlayer;
class Image;
class ParticleSystem;
class RectTransform;
class Slider;
}  // namespace Engine

namespace Template::Incremental {

class CollectDialogue;
class PlayerLevelUpController;

enum class IncrementalFtueState { Start, Upgrade, Done };
BOOST_DESCRIBE_ENUM(IncrementalFtueState, Start, Upgrade, Done)

/// The first-time hint: a tap to start, then the first upgrade, then nothing.
class UiDataStorageNodeSelectorIncrementalFTUE final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<IncrementalFtueState> {
public:
    using State = IncrementalFtueState;
};

/// A whole number of coins as the panel and its dialogues show it: grouped, without decimals, in the player's culture.
std::string GroupedNumber(std::int64_t value);

/// The root node of the mini-game's panel "uiscene_incremental": the top bar, the score bar, the upgrades, the level
/// information, and the collect and level-up dialogues. Texts that code writes are shared string values, overridden at
/// run time, which the panel's texts show; numbers are number texts.
class UiDataPanelIncremental final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelIncremental>& type);

    using NumberText = Ref<Kelvane::Ui::UiDataStorageNodeNumberText>;
    using StringValue = Ref<Kelvane::Ui::UiDataStorageNodeStringValue>;
    using Text = Ref<Kelvane::Ui::UiDataStorageNodeText>;
    using CanvasGroup = Ref<Kelvane::Ui::UiDataStorageNodeCanvasGroup>;

    /// Left to the panel's own populators: the code reads neither.
    Ref<Kelvane::Ui::UiDataStorageNodeCanvas> rootCanvas;
    Text ftueText;
    Ref<UiDataStorageNodeSelectorIncrementalFTUE> ftueSelector;
    StringValue topBarCurrency;
    Ref<Kelvane::Ui::UiDataStorageNodeImageSequence> topBarIcon;
    NumberText topBarLevel, topBarStartScore, topBarTargetScore, currentScore, bestScore;
    NumberText levelInfoCurrentLevel, levelInfoNextLevel;
    StringValue levelInfoCurrentUpgradeBonus, levelInfoCurrentEarningsBonus, levelInfoNextUpgradeBonus,
        levelInfoNextEarningsBonus;
    CanvasGroup upgradeCanvas;
    StringValue upgrade0Cost, upgrade1Cost, upgrade2Cost;
    NumberText upgrade0Level, upgrade1Level, upgrade2Level;

    CanvasGroup collectCanvas;
    Text collectTitle, collectDescription;
    StringValue collectCurrencyValue, collectCurrencyMultipliedValue, collectMultiplierValue,
        collectBaseMultiplierValue;
    Ref<Kelvane::Ui::UiDataStorageNodeButton> collectDoubleButton;
    Ref<Kelvane::Ui::UiDataStorageNodeSelectorToggle> collectDoubleToggle;

    CanvasGroup levelUpCanvas;
    Text levelUpTitle, levelUpBadgeLevelText;
    StringValue levelUpUpgradeBonusValue, levelUpCurrencyBonusValue;
};

class ScoreBar;
class LevelInfoPopup;
class UpgradeButton;

/// The mini-game's one panel. It finds its widgets below its first canvas when set up, and forwards the meta layer's
/// updates to them.
class UiPanelIncremental final : public Kelvane::Ui::UiManager::Panel {
public:
    using Panel::Panel;

    void Setup(MetaGameManager& metaManager, ProfileManager& profileManager, IAdvertPlatform* advertManager,
               TemplateAnalyticsManager* analyticsManager);

    void UpdateAllScoreUI(float currentScore);
    void UpdateCurrentScoreUI(float score);
    void RefreshUI();
    void CheckFTUE();
    void TurnFTUEOff();
    void OfferFreeUpgrade(IAdvertPlatform* advertManager, TemplateAnalyticsManager* analyticsManager);
    void SetUpgradePanelEnabled(bool enabled);
    void ShowCollectDialogue(const std::string& title, bool offlineEarnings, std::int64_t startAmount,
                             std::int64_t amount, int rewardMultiplier, int targetMultiplier);

    UiDataPanelIncremental& Nodes() const { return Require(incrementalUI); }
    Engine::Canvas* MainCanvas() const { return mainCanvas.Get(); }
    CollectDialogue* GetCollectDialogue() const { return collectDialogue.Get(); }
    PlayerLevelUpController* LevelUpDialogue() const { return levelUpDialogue.Get(); }
    LevelInfoPopup* GetLevelInfoPopup() const { return levelInfoPopup.Get(); }
    /// Slot k holds the button of upgrade k, or none.
    const std::array<Ref<UpgradeButton>, UpgradeCount>& UpgradeButtons() const { return upgradeButtons; }

private:
    Ref<MetaGameManager> metagameManager;
    ProfileManager* profileManager = nullptr;
    Ref<Engine::Canvas> mainCanvas;
    Ref<UiDataPanelIncremental> incrementalUI;
    Ref<ScoreBar> scoreBar;
    Ref<CollectDialogue> collectDialogue;
    Ref<PlayerLevelUpController> levelUpDialogue;
    Ref<LevelInfoPopup> levelInfoPopup;
    std::array<Ref<UpgradeButton>, UpgradeCount> upgradeButtons;
};

/// A button that buys one upgrade level, or claims a free one for a rewarded advert. Without a free offer it shows the
/// cost from the game's cost function and can be pressed when the coins cover it.
class UpgradeButton final : public Engine::Button {
public:
    static void Describe(TypeBuilder<UpgradeButton>& type);

    static constexpr int withdrawAfterOffers = 3;
    static constexpr std::string_view ShineAlphaClip = "_UseUIAlphaClip";

    UpgradeId GetUpgradeId() const { return upgradeId; }
    bool HasFreeUpgrade() const { return hasFreeUpgrade; }
    void Init(MetaGameManager& metagameManager, ProfileManager& profileManager,
              Kelvane::Ui::UiDataStorageNodeNumberText* level, Kelvane::Ui::UiDataStorageNodeStringValue* cost);
    /// Shows the level, and the cost or the free offer.
    void RefreshState();
    void OfferFreeUpgrade(IAdvertPlatform* advertManager, TemplateAnalyticsManager* analyticsManager);
    void IntrementFreeUpgradeCounter();

    UpgradeId upgradeId = UpgradeId::Upgrade0;
    Ref<Engine::Image> icon, freeUpgradeicon;
    Ref<SceneObject> pulse, shine;

protected:
    /// Every other control on or below the button follows its interactable flag.
    void Refresh() override;

private:
    bool AdAvailable() const;
    void ClearFreeUpgrade();
    void ShowConfetti();
    void OnButtonPressed();

    Ref<Kelvane::Ui::UiDataStorageNodeNumberText> levelNode;
    Ref<Kelvane::Ui::UiDataStorageNodeStringValue> costNode;
    Ref<MetaGameManager> metaManager;
    ProfileManager* profileManager = nullptr;
    TemplateAnalyticsManager* analyticsManager = nullptr;
    IAdvertPlatform* advertManager = nullptr;
    Ref<Engine::ParticleSystem> confetti;
    bool hasFreeUpgrade = false;
    int freeUpgradeCounter = 0;
    Connection clicked;
};

/// A marker along the score bar: its x is a fraction of its parent's width, and it shows only for a distance above 0.
class DistancePanel final : public Component {
public:
    static void Describe(TypeBuilder<DistancePanel>& type) { type.Base<Component>(); }

    void SetPosition(float normalisedPosition);
    void SetText(int distance, Kelvane::Ui::UiDataStorageNodeNumberText* label);
};

/// The bar that fills toward the level's target score, with markers for the round's score and the best.
class ScoreBar final : public Component {
public:
    static void Describe(TypeBuilder<ScoreBar>& type);

    void Init(ProfileManager& profileManager, UiDataPanelIncremental& incrementalUI);
    void UpdateAllScores(float score);
    void UpdateCurrentScore(float score);

    Ref<DistancePanel> currentScorePanel, bestScorePanel;

private:
    Ref<Kelvane::Ui::UiDataStorageNodeNumberText> currentScore, bestScore, startScore, targetScore;
    Ref<Engine::Slider> slider;
    ProfileManager* profileManager = nullptr;
};

/// The pop-up that tells this level's bonuses and the next one's.
class LevelInfoPopup final : public Component {
public:
    static void Describe(TypeBuilder<LevelInfoPopup>& type);

    void Refresh(const ProfileManager& profileManager, UiDataPanelIncremental& incrementalUI);
    void Show();
    void Dismiss();
};

}  // namespace Template::Incremental
