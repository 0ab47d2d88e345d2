#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/routine.h"
#include "template/incremental/incremental_panel.h"

namespace Template::Incremental {

class IncrementalCoinCollector;

/// The dialogue at the end of a round or on offline earnings: the payout, and a multiplied payout for a rewarded
/// advert. Its visibility is the collect canvas group's alpha. The amounts are shown with digit grouping in the
/// player's culture.
class CollectDialogue final : public Component {
public:
    static void Describe(TypeBuilder<CollectDialogue>& type);

    static constexpr std::string_view ShowPanel = "anim_ui_dialogue_show", HidePanel = "anim_ui_dialogue_hide",
                                      Description = "loc_game_collect_description",
                                      OfflineDescription = "loc_game_collect_description_offline";

    bool IsVisible() const;
    void Init(MetaGameManager& metaGameManager, ProfileManager& profileManager, IAdvertPlatform* advertManager,
              TemplateAnalyticsManager* analyticsManager, UiDataPanelIncremental& incrementalUI,
              IncrementalCoinCollector& coinCollector);
    /// A target multiplier below 1 counts as 1.
    void Show(const std::string& title, bool offlineEarnings, std::int64_t startAmount, std::int64_t amount,
              int rewardMultiplier, int targetMultiplier);
    /// Adds to the payout on show, as a further offline payout does.
    void AddAmount(std::int64_t extra);
    void OnRewardedAdReady();
    void InteractableCollect(std::int64_t startValue, std::int64_t value);
    void Collect();
    void CollectDouble();
    void CoinsCollected();

    /// The payout as shown, and the multiplied payout as shown.
    std::int64_t ShownAmount() const { return amount * targetMultiplier; }
    std::int64_t ShownMultipliedAmount() const { return amount * (rewardMultiplier + targetMultiplier - 1); }

    Ref<Engine::RectTransform> currencyTextTransform;

private:
    bool IsRewardedAdAvailable() const;
    void ShowAmounts();
    void Hide();
    void PlayClip(std::string_view name);

    Ref<MetaGameManager> metaManager;
    ProfileManager* profileManager = nullptr;
    IAdvertPlatform* advertManager = nullptr;
    TemplateAnalyticsManager* analyticsManager = nullptr;
    Ref<UiDataPanelIncremental> nodes;
    Ref<IncrementalCoinCollector> coinCollector;
    std::int64_t startAmount = 0, amount = 0;
    int rewardMultiplier = 1, targetMultiplier = 1;
};

/// Takes the collected coins to the balance. It plays no animation of its own: it reports to the dialogue that
/// started it at its first frame after being started, then deactivates.
class IncrementalCoinCollector final : public Component {
public:
    static void Describe(TypeBuilder<IncrementalCoinCollector>& type) { type.Base<Component>(); }

    static constexpr Vector2 collectPosition{0, 190}, doublePosition{0, -130};

    virtual void Collect(CollectDialogue& dialogue, Kelvane::Ui::UiDataStorageNodeStringValue* currency,
                         Engine::RectTransform* currencyText, bool collectDouble, std::int64_t startingAmount,
                         std::int64_t amount);
    /// Coins won during a round: reported to no dialogue.
    virtual void CollectMidGame(Kelvane::Ui::UiDataStorageNodeStringValue* currency,
                                Engine::RectTransform* currencyText, std::int64_t startingAmount, std::int64_t amount);
    void EngineFrame() override { OnCollectDone(); }
    virtual void OnCollectDone();

    double CurrentAmount() const { return currentAmount; }

private:
    void Start(Kelvane::Ui::UiDataStorageNodeStringValue* currency, Engine::RectTransform* currencyText,
               std::int64_t startingAmount, Vector2 position);

    Ref<CollectDialogue> collectDialogue;
    double currentAmount = 0;
    Ref<Kelvane::Ui::UiDataStorageNodeStringValue> currencyValue;
    Ref<Engine::RectTransform> currencyText;
};

/// The level-up dialogue: the new level's title and badge, and its two bonuses counting up from the old values.
class PlayerLevelUpController final : public Component {
public:
    static void Describe(TypeBuilder<PlayerLevelUpController>& type);

    void ShowUIPanel(LevelUpInfo levelUpInfo, UiDataPanelIncremental& incrementalUI, MetaGameManager& metaManager);
    void HideUIPanel();

    std::shared_ptr<StringsList> levelUpTitles;
    float delayNumbersIncrement = 0.5f;
    float incrementTime = 1;

private:
    void EnableUIPanel(bool toggle);
    void UpdateUpgrade0Text(int value);
    void UpdateCurrencyText(int value);
    void PlayClip(std::string_view name);
    Routine LerpLevelIncrease(LevelUpInfo info);

    Ref<UiDataPanelIncremental> incrementalUI;
    Ref<MetaGameManager> metagameManager;
    RoutineHandle counting;
};

}  // namespace Template::Incremental
