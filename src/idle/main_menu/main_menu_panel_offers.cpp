/*
 * Shows, updates and hides the offers, running boosts and cross-promotion of the main menu.
 * Opportunity callbacks arrive with a base-class reference, and dynamic_cast picks the multiplier,
 * boost or random-reward nodes to change. Presses go the other way: they ask the opportunity
 * manager to accept, and the offer is hidden only if it agrees. A cross-promotion runs in steps,
 * from loading through expanding and collapsing to release, and crossPromotionHasAborted holds the
 * actions that undo the steps still open. HideCrossPromotion can therefore be called at any of
 * these stages.
 */
#include <algorithm>

#include "engine/platform/url_opener.h"
#include "engine/scene/application.h"
#include "engine/scene/resources.h"
#include "idle/main_menu/main_menu_panel.h"

namespace Template {

using namespace Kelvane::Ui;
using Multiplier = MetaDataStorageIdleMultiplierOpportunity;
using Boost = MetaDataStorageIdleBoostOpportunity;
using Reward = MetaDataStorageIdleRewardOpportunity;

namespace {

// Sets the wanted state only; the element reports the actual change later through
// ElementHasResized. A layout without the element is left alone.
void Expand(const Ref<UiDataStorageNodeResizableLayoutElement>& element, bool expanded) {
    if (element) element->expanded.SetValue(expanded);
}

// The type of the object is not enough here, because reward opportunities have several kinds. A
// reward of another kind gives false, and so the callbacks below ignore it.
bool IsRandom(const MetaDataStorageIdleOpportunity& opportunity) {
    const auto* reward = dynamic_cast<const Reward*>(&opportunity);
    return reward && reward->type == Reward::Type::Random;
}

}  // namespace

// Offers.

void MainMenuPanel::OnOpportunityOffer(const Opportunity& opportunity) {
    // Returning the result of a void call ends the function, so at most one kind of offer is
    // handled per call.
    if (dynamic_cast<const Multiplier*>(&opportunity)) return ShowMultiplierOffer(opportunity);
    if (dynamic_cast<const Boost*>(&opportunity)) return ShowBoostOffer(opportunity);
    if (IsRandom(opportunity)) EnableRandomAdvert(true);
}

// Casts again although OnOpportunityOffer has already tested the type, so a direct call with
// another kind of opportunity does nothing.
void MainMenuPanel::ShowMultiplierOffer(const Opportunity& opportunity) {
    const auto* multiplier = dynamic_cast<const Multiplier*>(&opportunity);
    if (!multiplier) return;
    UiDataPanelIdleMainMenu& data = PanelData();
    Expand(data.multiplierAdvertLayoutElement, true);
    if (data.multiplierAdvertRewardText) data.multiplierAdvertRewardText->SetNumber(multiplier->multiplier);
    if (data.multiplierAdvertDuration) data.multiplierAdvertDuration->SetDuration(multiplier->duration);
}

void MainMenuPanel::ShowBoostOffer(const Opportunity& opportunity) {
    const auto* boost = dynamic_cast<const Boost*>(&opportunity);
    if (!boost) return;
    UiDataPanelIdleMainMenu& data = PanelData();
    // Clears what an earlier boost left behind before the element opens, so the new offer does not
    // start with a partly filled bar.
    if (data.boostProgress) data.boostProgress->SetProgress(0);
    Expand(data.boostAdvertLayoutElement, true);
    if (data.boostAdvertSelector) data.boostAdvertSelector->SetCurrentState(boost->type);
    if (data.boostMultiplierText) data.boostMultiplierText->SetNumber(boost->multiplier);
}

void MainMenuPanel::ShowRandomRewardOffer(const Opportunity& opportunity) {
    if (IsRandom(opportunity)) EnableRandomAdvert(true);
}

// Mirrors OnOpportunityOffer. A multiplier that is already running keeps its countdown, because
// only the offer element collapses.
void MainMenuPanel::OnOpportunityOfferRevoked(const Opportunity& opportunity) {
    if (dynamic_cast<const Multiplier*>(&opportunity)) return Expand(PanelData().multiplierAdvertLayoutElement, false);
    if (dynamic_cast<const Boost*>(&opportunity)) return Expand(PanelData().boostAdvertLayoutElement, false);
    if (IsRandom(opportunity)) EnableRandomAdvert(false);
}

void MainMenuPanel::OnOpportunityOfferActivated(const Opportunity& opportunity) {
    if (dynamic_cast<const Multiplier*>(&opportunity)) return ShowMultiplierTimer();
    if (dynamic_cast<const Boost*>(&opportunity)) {
        // Starts the bar from zero for the running phase, whatever it showed during the offer. The
        // offer element is not touched here; OnBoostOpportunityPressed or a revoke collapses it.
        if (auto* progress = PanelData().boostProgress.Get()) progress->SetProgress(0);
    }
}

// Just the multiplier has a countdown to close. The animation of a boost ends through
// OnBoostEnded.
void MainMenuPanel::OnOpportunityComplete(const Opportunity& opportunity) {
    if (dynamic_cast<const Multiplier*>(&opportunity)) Expand(PanelData().multiplierTimerLayoutElement, false);
}

void MainMenuPanel::OnOpportunityProgress(const Opportunity& opportunity, float passed, float remaining) {
    if (dynamic_cast<const Boost*>(&opportunity)) {
        // The value of passed goes to the bar as it is, with no division by a total here.
        if (auto* progress = PanelData().boostProgress.Get()) progress->SetProgress(passed);
        return;
    }
    // The selector goes off shortly before the offer ends: at 2.0 remaining nothing happens, at
    // 1.9 it is switched off. The press state of the button is left alone, so the offer can still
    // be accepted until it is revoked.
    if (IsRandom(opportunity) && remaining < 2.0f) {
        if (auto* selector = PanelData().bounceAdvertSelector.Get()) selector->SetCurrentBooleanState(false);
    }
}

// Takes end time and value from the manager and not from an opportunity, so it needs no argument
// and shows what is running at the moment of the call.
void MainMenuPanel::ShowMultiplierTimer() {
    auto* offers = OpportunityManager();
    if (!offers) return;
    UiDataPanelIdleMainMenu& data = PanelData();
    Expand(data.multiplierTimerLayoutElement, true);
    // An absolute end time keeps the countdown right even if this is called when part of the time
    // has already passed.
    if (data.multiplierTimer) data.multiplierTimer->SetEndTime(offers->MultiplierEndTime());
    if (data.multiplierAdvertTimerRewardText)
        data.multiplierAdvertTimerRewardText->SetNumber(offers->MultiplierValue());
}

// Changes look and press state together, so a hidden bubble does not take presses.
void MainMenuPanel::EnableRandomAdvert(bool value) {
    UiDataPanelIdleMainMenu& data = PanelData();
    if (data.bounceAdvertSelector) data.bounceAdvertSelector->SetCurrentBooleanState(value);
    if (data.bounceAdvertButton) data.bounceAdvertButton->pressEnabled.SetValue(value);
}

void MainMenuPanel::OnMultiplierOpportunityPressed() {
    auto* offers = OpportunityManager();
    // If the manager refuses, the offer stays open and can be pressed again. The countdown is not
    // started here but in OnOpportunityOfferActivated.
    if (offers && offers->AcceptMultiplier()) Expand(PanelData().multiplierAdvertLayoutElement, false);
}

void MainMenuPanel::OnBoostOpportunityPressed() {
    auto* offers = OpportunityManager();
    if (offers && offers->AcceptBoost()) Expand(PanelData().boostAdvertLayoutElement, false);
}

void MainMenuPanel::OnRewardOpportunityPressed() {
    auto* offers = OpportunityManager();
    if (offers && offers->AcceptReward(RewardType::Random)) EnableRandomAdvert(false);
}

// Running boosts.

UiDataStorageNodeAnimate* MainMenuPanel::GetBoostAnimate(BoostType type) const {
    switch (type) {
        case BoostType::XP: return PanelData().xpBoostAnimation.Get();
        case BoostType::Income: return PanelData().moneyBoostAnimation.Get();
        // Speed is listed although it has no animation, so the switch names each type without a
        // default and a compiler can warn about a new one. The return below covers values outside
        // the enumeration.
        case BoostType::Speed: return nullptr;
    }
    return nullptr;
}

void MainMenuPanel::OnBoost(BoostType type) {
    auto* animate = GetBoostAnimate(type);
    if (!animate) return;
    // Start comes before Forward so that the animation sets off from its beginning, even if the
    // last state was Backward from a boost that had just ended.
    animate->SetAnimateState(UiDataStorageNodeAnimate::State::Start);
    animate->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
}

void MainMenuPanel::OnBoostEnded(BoostType type) {
    if (auto* animate = GetBoostAnimate(type)) animate->SetAnimateState(UiDataStorageNodeAnimate::State::Backward);
}

// Cross-promotion.

bool MainMenuPanel::CrossPromotionExpanded() const {
    const auto* element = PanelData().crossPromotionLayoutElement.Get();
    // Assigned is tested before Value, so an element whose state was never set counts as
    // collapsed.
    return element && element->expanded.Assigned() && element->expanded.Value();
}

void MainMenuPanel::SetCrossPromotionExpanded(bool value) {
    Expand(PanelData().crossPromotionLayoutElement, value);
}

bool MainMenuPanel::CrossPromotionAssigned() const {
    const auto* player = PanelData().crossPromotionVideoPlayer.Get();
    if (!player) return false;
    // Either source is enough, but a null clip or an empty address does not count as one.
    return (player->videoClip.Assigned() && player->videoClip.Value()) ||
           (player->cacheUrl.Assigned() && !player->cacheUrl.Value().Empty());
}

void MainMenuPanel::ShowCrossPromotion(std::string cacheUrl, std::string linkUrl, Action impression, Action click) {
    ShowCrossPromotion({}, std::move(cacheUrl), std::move(linkUrl), std::move(impression), std::move(click));
}

void MainMenuPanel::ShowCrossPromotionClip(std::string clip, std::string linkUrl, Action impression, Action click) {
    ShowCrossPromotion(std::move(clip), {}, std::move(linkUrl), std::move(impression), std::move(click));
}

void MainMenuPanel::ShowCrossPromotion(std::string clip, std::string cacheUrl, std::string linkUrl, Action impression,
                                       Action click) {
    // Checked before anything else, so a call without a source fails even while another promotion
    // is showing.
    if (clip.empty() && cacheUrl.empty()) throw ArgumentError("Clip or clipUrl must be provided");
    // The first promotion wins. A later one is dropped without calling its impression or click
    // until the current values are unset.
    if (CrossPromotionAssigned()) return;
    auto* player = PanelData().crossPromotionVideoPlayer.Get();
    if (!player) return;
    if (!clip.empty()) {
        // A clip takes precedence if both sources are given, and the address is then ignored.
        player->videoClip.SetValue(App().GetResources().Load<VideoClip>(clip));
    } else {
        player->cacheUrl.SetValue(Cache::CacheUrl(cacheUrl));
    }
    // Drops the resize and press handlers of the previous promotion, which would otherwise also
    // answer to this one.
    crossPromotionConnections.Clear();

    // The clean-up chain: each action takes itself out of it when it runs.
    const auto remove = [this](int id) {
        // Entries are found by id and not by position, because the list shrinks and grows while
        // the promotion moves on.
        std::erase_if(crossPromotionHasAborted, [id](const auto& entry) { return entry.first == id; });
    };
    // With nextAbortId at 7, the ids are 7, 8 and 9. While the clip loads the list holds 7 and 8;
    // once it is ready, 8 and 9; after the element has expanded, none.
    const int stopWaiting = nextAbortId++;
    const int unset = nextAbortId++;
    const int collapse = nextAbortId++;
    // Created empty before the subscription exists, because the abort action and the ready handler
    // both need to reach the connection that Add returns.
    auto ready = std::make_shared<Connection>();
    auto unsetValues = [this, remove, unset] {
        remove(unset);
        if (auto* video = PanelData().crossPromotionVideoPlayer.Get()) {
            video->videoClip.Unset();
            video->cacheUrl.Unset();
        }
    };
    crossPromotionHasAborted.emplace_back(stopWaiting, [remove, stopWaiting, ready] {
        remove(stopWaiting);
        ready->Disconnect();
    });
    crossPromotionHasAborted.emplace_back(unset, unsetValues);

    *ready = player->VideoClipIsReady.Add(
        [=, this, link = std::move(linkUrl), impression = std::move(impression), click = std::move(click)] {
            // Waiting is over, so its abort action goes and the one for collapsing takes its
            // place.
            remove(stopWaiting);
            ready->Disconnect();
            crossPromotionHasAborted.emplace_back(collapse, [this, remove, collapse] {
                remove(collapse);
                SetCrossPromotionExpanded(false);
            });
            SetCrossPromotionExpanded(true);
            auto* data = &PanelData();
            if (auto* element = data->crossPromotionLayoutElement.Get()) {
                crossPromotionConnections += element->ElementHasResized.Add([=, this](bool expanded) {
                    if (expanded) {
                        // From here on, collapsing the element is enough to clean up, as the
                        // branch below releases the clip. The impression counts now and not when
                        // the clip became ready.
                        remove(collapse);
                        remove(unset);
                        if (impression) impression();
                        return;
                    }
                    crossPromotionConnections.Clear();
                    unsetValues();
                });
            }
            if (auto* button = data->crossPromotionButton.Get()) {
                // The link and the action are copied into the handler, since a press can come long
                // after this function has returned.
                crossPromotionConnections += button->pressedAction.Add([link, click] {
                    // The address comes from the promotion's server: only a web page or the store's page opens.
                    App().Service<UrlOpener>().Open(link, UrlOpener::Origin::Outside);
                    if (click) click();
                });
            }
        });
    oneShot.push_back(ready);
}

void MainMenuPanel::HideCrossPromotion() {
    // With no step open, a collapse will do: the resize handler then unsets the values. If nothing
    // was shown, this only repeats the collapsed state.
    if (crossPromotionHasAborted.empty()) return SetCrossPromotionExpanded(false);
    // Each action removes itself; a copy keeps the walk whole.
    const auto actions = crossPromotionHasAborted;
    // The actions run in the order they were added. During loading, the wait is disconnected
    // before the values are unset.
    for (const auto& entry : actions) entry.second();
}

}  // namespace Template
