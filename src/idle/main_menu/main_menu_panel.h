#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "idle/idle_template_game_manager.h"
#include "idle/main_menu/main_menu_panel_data.h"
#include "ui/model/ui_manager.h"

namespace Template {

/// The idle game's heads-up display over the 3D scene, the panel "uiscene_idle": the balance with its count-up, the
/// level bar, the top-right menu buttons, the dialogues that pay the player, the settings, the offers and the
/// cross-promotion video, and the menu-state machine that decides which full-screen dialogue or menu shows. The idle
/// manager loads it and calls `Setup`; from then on it only reacts to the economy's and the offers' events and to its
/// own buttons. Every subscription it makes ends at its shutdown, or, for a dialogue's buttons, when the dialogue's
/// state is left; only the one-shot handlers that release a pending credit stay until pressed. Main thread only.
class MainMenuPanel : public Kelvane::Ui::UiManager::Panel {
public:
    using Change = IdleTemplateGameManager::Change;
    using Opportunity = MetaDataStorageIdleOpportunity;
    using BoostType = MetaDataStorageIdleBoostOpportunity::Type;
    using RewardType = MetaDataStorageIdleRewardOpportunity::Type;

    static constexpr std::string_view SceneName = "uiscene_idle";
    static constexpr std::string_view MainMenuPanelKey = "MainMenu";
    static constexpr std::string_view WorldBounceKey = "WorldBounce";
    static constexpr std::string_view ZoneBounceKey = "ZoneBounce";
    static constexpr std::string_view GameManagerMainMenuPanelKeyPrefix = "IdleGameManager_MainMenu";
    static constexpr std::string_view GameManagerMainMenuPanelWorldBounceKey = "IdleGameManager_MainMenu_WorldBounce";
    static constexpr std::string_view GameManagerMainMenuPanelZoneBounceKey = "IdleGameManager_MainMenu_ZoneBounce";
    /// Stored once the player has said never to the review prompt.
    static constexpr std::string_view GameManagerReviewDeclinedKey = "IdleGameManager_ReviewDeclined";

    /// One coin that flies from a paying trainee to the balance; a landed coin is taken again for the next payment.
    class EarnEffect {
    public:
        static constexpr float Duration = 2.0f;

        EarnEffect(MainMenuPanel& panel, Kelvane::Ui::UiDataStorageNodeTransform& transform)
            : panel(&panel), transform(&transform) {}

        /// Puts the coin at the screen position and slides it home over `Duration` seconds of UI time.
        void Trigger(Vector3 screenPosition);
        /// Ends a flight at once.
        void Stop();
        bool Active() const { return routine.IsRunning(); }
        Kelvane::Ui::UiDataStorageNodeTransform* Transform() const { return transform.Get(); }

    private:
        static Routine Fly(MainMenuPanel* panel, Ref<Kelvane::Ui::UiDataStorageNodeTransform> transform);

        MainMenuPanel* panel;
        Ref<Kelvane::Ui::UiDataStorageNodeTransform> transform;
        RoutineHandle routine;
    };

    /// A cloned list cell seen as a button: its title, level, price, lock badge and visibility.
    class Button {
    public:
        Button(MainMenuPanel& panel, Kelvane::Ui::UiDataStorageNodeCell& cell);
        virtual ~Button() = default;

        void SetEnabled(bool value);
        void SetSubtitleString(const std::string& key);
        void ClearSubtitleString();
        void SetCurrentLevel(int level);
        /// An empty name unsets it.
        void SetCurrentLevelName(const std::string* key);
        void SetUpgradeCost(double cost);
        /// At its maximum the price shows its authored text in place of a number.
        void SetMaximum(bool value);
        void SetVisible(bool value);
        void SetTitle(const std::string& key);
        void SetUnlockLevel(int level);
        void SetBadge(IdleUnlockState state);

        int ActiveWorld() const { return panel.ActiveWorld(); }
        int ActiveZone() const { return panel.ActiveZone(); }
        IdleTemplateGameManager& GameManager() const { return panel.GameManager(); }
        Kelvane::Ui::UiDataStorageNodeCell& Cell() const { return cell; }
        Kelvane::Ui::UiDataStorageNodeButton* UiButton() const { return uiButton; }

    protected:
        MainMenuPanel& panel;

    private:
        template <class T>
        T* Find(const Ref<T>& templateNode) const {
            return templateNode ? cell.FindNode<T>(templateNode.Get()) : nullptr;
        }

        Kelvane::Ui::UiDataStorageNodeCell& cell;
        Kelvane::Ui::UiDataStorageNodeButton* uiButton;
        Kelvane::Ui::UiDataStorageNodeText* title;
        Kelvane::Ui::UiDataStorageNodeText* subtitle;
        Kelvane::Ui::UiDataStorageNodeNumberText* level;
        Kelvane::Ui::UiDataStorageNodeText* levelName;
        Kelvane::Ui::UiDataStorageNodeNumberText* cost;
        UiDataStorageNodeSelectorIdleUnlock* selector;
        Kelvane::Ui::UiDataStorageNodeNumberText* unlockLevel;
        Kelvane::Ui::UiDataStorageNodeEnable* enable;
        Kelvane::Ui::UiDataStorageNodeParticlePrefab* pressEffect;
        Connection pressed;
    };

    /// A button that stands for one item of type T.
    template <class T>
    class ButtonOf : public Button {
    public:
        ButtonOf(MainMenuPanel& panel, T item, Kelvane::Ui::UiDataStorageNodeCell& cell)
            : Button(panel, cell), upgrade(std::move(item)) {}
        const T& Upgrade() const { return upgrade; }

    private:
        T upgrade;
    };

    class IdleUpgradeButton final : public ButtonOf<IdleUpgrade> {
    public:
        using ButtonOf::ButtonOf;
        /// Shows the kind's level prefix as its subtitle; the level is not used.
        void Refresh(int level);
    };

    class OrnamentButton final : public ButtonOf<std::pair<std::string, int>> {
    public:
        using ButtonOf::ButtonOf;
        const std::string& Id() const { return Upgrade().first; }
        int World() const { return Upgrade().second; }
        /// Whether it deserves the player's attention: it can be upgraded now.
        bool Refresh();
    };

    class WorldButton final : public ButtonOf<int> {
    public:
        using ButtonOf::ButtonOf;
        int World() const { return Upgrade(); }
        /// Whether it deserves the player's attention: it is open and not the current world.
        bool Refresh();
    };

    class ZoneButton final : public ButtonOf<int> {
    public:
        using ButtonOf::ButtonOf;
        int Zone() const { return Upgrade(); }
        /// Whether it deserves the player's attention: it can be bought, cost aside.
        bool Refresh();
    };

    /// Takes both root nodes. `Setup` throws when either is missing.
    MainMenuPanel(Ref<Scene> scene, Kelvane::Ui::UiDataStorage& data,
                  std::vector<Ref<Kelvane::Ui::UiDataStorage>> secondaryDataList);
    ~MainMenuPanel() override;

    /// Binds the panel to the manager: the read-outs, the buttons and lists, and the subscriptions to the economy and
    /// the offers. Once. Throws `InvalidOperationError` without the panel's nodes.
    void Setup(IdleTemplateGameManager& manager);
    void OnShutdown() override;

    UiDataPanelIdleMainMenu& PanelData() const { return Require(panelData.Get()); }
    UiDataPanelIdleMainMenuExperiment& ExperimentPanelData() const { return Require(experimentPanelData.Get()); }
    IdleTemplateGameManager& GameManager() const { return Require(gameManager.Get()); }
    bool IsSetUp() const { return gameManager.Get() != nullptr; }

    // Menu states.

    MenuState CurrentMenuState() const;
    /// Leaving a dialogue's state takes back the handlers its buttons got when it opened.
    void SetCurrentMenuState(MenuState state);
    /// Back to `None` from a generic menu; any other state stays.
    void CloseGeneric();
    /// The generic menu for the game's request: the entrance's for the entrance (any letter case), the building's
    /// for another area, the management's for exactly "Management", the classes' for exactly "Classes", else the
    /// building's.
    void OnOpenUpgradePanel(std::string_view areaId);
    static MenuState UpgradePanelState(std::string_view areaId);

    int ActiveWorld() const { return GameManager().World(); }
    int ActiveZone() const { return GameManager().Zone(); }
    double RealEpochSeconds() const;
    IdleTemplateOpportunityManager* OpportunityManager() const { return GameManager().OpportunityManager(); }

    // Balance, earn effect and paying dialogues.

    /// Counts from the figure on screen to the new balance.
    void OnCurrencyChange(double previous, double current);
    /// Shows the balance at once.
    void ResetCurrency(double balance);
    void UpdateCurrencyPrefix(int world);
    void OnWorldChanged(int previous, int world);
    void UpdateLevelUp();
    void OnProcessProduct(int count, double value, Object* reference);
    void TriggerEarnEffect(Vector3 screenPosition);
    /// The world position of a scene object or of a component's object; none for anything else.
    static std::optional<Vector3> GetReferenceObjectPosition(Object* reference);
    void BounceCurrency();
    /// Plays the effect, then runs the action after the delay's seconds with UI input blocked meanwhile.
    void DisplayEffect(Kelvane::Ui::UiDataStorageNodeParticlePrefab* effect,
                       Kelvane::Ui::UiDataStorageNodeFloatValue* delay, std::function<void()> action);
    /// Opens the level-up dialogue when a level-up is available.
    void OnLevelUpPressed();
    void OnOnline(std::int32_t offlineSeconds, const Change& reward);
    void OnReward(RewardType type, const Change& change);
    /// Shows the unlock offer that the economy has due, if any.
    bool ShowUnlocks();
    const std::vector<std::unique_ptr<EarnEffect>>& EarnEffects() const { return earnEffectList; }

    // Menu buttons, settings and bank.

    void UpdateButtons() { UpdateUpgradeButtons(); }
    void UpdateUpgradeButtons();
    void UpdateOrnamentButtons();
    void UpdateWorldButtons();
    void UpdateZoneButtons();
    void OnLevelChange(IdleUpgrade kind, int level);
    void OnOrnamentLevelChange(std::pair<std::string_view, int> ornament, int level);
    std::string GetWorldLocalisationKey(int world) const;
    std::string GetZoneLocalisationKey(int zone) const;
    /// The next world to open above the level: its unlock level, index and name; and a world that opens exactly
    /// at this level lets the worlds button bounce again.
    void UpdateNextWorld(int level);
    bool CancelWorldsButtonBounce() const;
    void SetCancelWorldsButtonBounce(bool value);
    bool CancelZonesButtonBounce() const;
    void SetCancelZonesButtonBounce(bool value);
    void OnWorldsMenuPressed();
    void OnZonesMenuPressed();
    void ToggleSound();
    void ToggleHaptic();
    /// Opens the privacy page of the setting "privacyPolicyUrl": an address, or a file among the content.
    void ShowPrivacyPolicy();
    void ShowGdpr();
    void OnBankPressed();
    /// The store-review prompt, when the setting "storePageUrl" names a store page and the player has not declined.
    void ShowReview();
    bool ReviewShown() const;
    const std::vector<std::unique_ptr<OrnamentButton>>& OrnamentButtons() const { return ornamentButtonList; }
    const std::vector<std::unique_ptr<WorldButton>>& WorldButtons() const { return worldButtonList; }
    const std::vector<std::unique_ptr<ZoneButton>>& ZoneButtons() const { return zoneButtonList; }

    // Offers and cross-promotion.

    void OnOpportunityOffer(const Opportunity& opportunity);
    void OnOpportunityOfferRevoked(const Opportunity& opportunity);
    void OnOpportunityOfferActivated(const Opportunity& opportunity);
    void OnOpportunityComplete(const Opportunity& opportunity);
    void OnOpportunityProgress(const Opportunity& opportunity, float passed, float remaining);
    void OnMultiplierOpportunityPressed();
    void OnBoostOpportunityPressed();
    void OnRewardOpportunityPressed();
    void ShowMultiplierOffer(const Opportunity& opportunity);
    void ShowBoostOffer(const Opportunity& opportunity);
    void ShowRandomRewardOffer(const Opportunity& opportunity);
    void ShowMultiplierTimer();
    void EnableRandomAdvert(bool value);
    void OnBoost(BoostType type);
    void OnBoostEnded(BoostType type);
    Kelvane::Ui::UiDataStorageNodeAnimate* GetBoostAnimate(BoostType type) const;

    using Action = std::function<void()>;
    /// Shows a promotion video, from the download cache or a clip the application holds, that opens `linkUrl` when
    /// pressed. One at a time: another that arrives meanwhile is dropped. `ArgumentError` without a clip or address.
    void ShowCrossPromotion(std::string cacheUrl, std::string linkUrl, Action impression, Action click);
    void ShowCrossPromotionClip(std::string clip, std::string linkUrl, Action impression, Action click);
    void ShowCrossPromotion(std::string clip, std::string cacheUrl, std::string linkUrl, Action impression,
                            Action click);
    void HideCrossPromotion();
    bool CrossPromotionExpanded() const;
    void SetCrossPromotionExpanded(bool value);
    bool CrossPromotionAssigned() const;

private:
    /// A handler that removes itself when it runs; it lives at most as long as the panel.
    template <class... A, class F>
    void Once(Event<A...>& event, F action) {
        auto connection = std::make_shared<Connection>();
        *connection = event.Add([connection, action = std::move(action)](A... arguments) mutable {
            connection->Disconnect();
            action(arguments...);
        });
        oneShot.push_back(std::move(connection));
    }
    void Wire(const Ref<Kelvane::Ui::UiDataStorageNodeButton>& button, std::function<void()> action);
    void Wire(const Ref<Kelvane::Ui::UiDataStorageNodeButton>& button, MenuState state);
    /// Sets a toggle selector that the panel's data may leave out.
    static void Mark(const Ref<Kelvane::Ui::UiDataStorageNodeSelectorToggle>& selector, bool on);

    void SetupSettings();
    void SetupExperiment();
    void BindTransitions();
    void OnBankCurrencyChanged(double previous, double current);
    void CollectLevelUp();
    void WatchLevelUpAdvert();
    void CollectBank();
    void CollectBankWithAdvert();
    void EndDialogue();
    void CloseReview(bool rated, bool declined);
    template <class TButton, class T>
    std::unique_ptr<TButton> SetupButton(Kelvane::Ui::UiDataStorageNodeList& list, T item, std::string identifier,
                                         Kelvane::Ui::UiDataStorageNodeSpriteValue* sprite);
    void SetupOrnamentButton(std::pair<std::string, int> ornament);
    void SetupWorldButton(int world);
    void SetupZoneButton(int zone);
    Kelvane::Ui::UiManager& Ui() const;

    Ref<UiDataPanelIdleMainMenu> panelData;
    Ref<UiDataPanelIdleMainMenuExperiment> experimentPanelData;
    Ref<IdleTemplateGameManager> gameManager;

    std::vector<std::unique_ptr<EarnEffect>> earnEffectList;
    std::vector<std::unique_ptr<IdleUpgradeButton>> upgradeButtonList;
    std::vector<std::unique_ptr<OrnamentButton>> ornamentButtonList;
    std::vector<std::unique_ptr<WorldButton>> worldButtonList;
    std::vector<std::unique_ptr<ZoneButton>> zoneButtonList;

    /// Ends at shutdown.
    Connections connections;
    /// The level-up and bank dialogues' own handlers, taken back when their state is left.
    Connections levelUpConnections, bankConnections;
    std::vector<std::shared_ptr<Connection>> oneShot;
    /// The clean-up chain of the cross-promotion element, run in order by `HideCrossPromotion`.
    std::vector<std::pair<int, Action>> crossPromotionHasAborted;
    int nextAbortId = 1;
    Connections crossPromotionConnections;
};

}  // namespace Template
