/*
 * Implements IAdvertPlatform by recording what it is asked and keeping the callbacks, which the
 * test calls later to play the network's part. Requests wait in `requests` until Answer(), the
 * start waits in `initialised`, and a display waits in `display`. The fields have no lock:
 * FromAnotherThread() joins its thread before returning, so the test waits while the callback
 * runs.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/adverts/advert_manager.h"
#include "services/adverts/advert_platform.h"

namespace Kelvane::Testing {

using Utilities::Adverts::AdType;
using Utilities::Adverts::IAdvertPlatform;

/// A network whose answers the test gives, from another thread as a real one may.
class ScriptedNetwork final : public IAdvertPlatform {
public:
    // Returning true means just that the start is under way. Its outcome is what the test passes
    // to `initialised`, true or false.
    bool Initialise(Utilities::Adverts::AdvertManager&, const std::string&, const std::string&, const std::string&,
                    const std::string&, const std::string&, std::function<void(bool)> onInitialised) override {
        initialised = std::move(onInitialised);
        return true;
    }
    bool Initialised() const override { return true; }
    std::optional<bool> GdprApplicable() const override { return false; }
    void SetGdprAgeConfirmed(bool value) override { ageConfirmed = value; }
    void SetGdprConsentGiven(bool value) override { consentGiven = value; }
    void OnFrame() override {}
    void OnPausing(bool) override {}
    void SetUserId(const std::string&) override {}
    // Answers inside the call, on the caller's thread, unlike the start and the requests, which
    // wait for the test.
    void RequestGdprConsent(Action onComplete) override { onComplete(); }
    void AddTestDevice(Utilities::Adverts::AdTestDeviceType, const std::string&) override {}
    // OfferWall is the one type refused, which gives tests an unsupported type to ask for.
    bool IsAdOfTypeSupported(AdType type) const override { return type != AdType::OfferWall; }
    bool IsAdOfTypeRequested(AdType type) const override { return requests.contains(type); }
    bool HasAdOfType(AdType type) const override { return loaded.contains(type); }
    /// A placement in `capped` is capped until `Uncap`, which calls what the last question left.
    bool IsAdOfTypeCapped(AdType, const std::string& placement, Action uncapped) override {
        if (!capped.contains(placement)) return false;
        uncappedActions[placement] = std::move(uncapped);
        return true;
    }
    void Uncap(const std::string& placement) {
        // The cap is lifted first, so an action that asks about the placement again is told it is
        // free.
        capped.erase(placement);
        // extract() takes the action out before it is called, so a second Uncap() does not repeat
        // it and the action may leave a new one. The node is empty if nobody asked about the
        // placement, and a null action is skipped.
        if (auto found = uncappedActions.extract(placement); !found.empty() && found.mapped()) found.mapped()();
    }
    bool DisplayingAdOfType(AdType) const override { return false; }
    bool HidingAdOfType(AdType) const override { return false; }
    void RequestAd(AdType type, Action complete, ErrorAction failed) override {
        // A second request for the same type replaces the callbacks of the first.
        requests[type] = {std::move(complete), std::move(failed)};
    }
    void DisplayAd(AdType, Action watched, Action cancelled, ErrorAction, RewardAction,
                   const std::string& placement) override {
        // The error and reward callbacks are not kept, so a test can end a display as watched or
        // cancelled only.
        display = {std::move(watched), std::move(cancelled)};
        displayedPlacement = placement;
    }
    void HideAd(AdType type, bool hidden) override { hides.push_back({type, hidden}); }
    void CloseAd(AdType) override {}
    void SetBannerPosition(Utilities::Adverts::BannerPosition) override {}
    void SetBannerPlacement(const std::string&) override {}
    void SetSegment(bool, double) override {}

    /// Runs the callback on a thread of its own, and waits for it.
    static void FromAnotherThread(const std::function<void()>& callback) { std::thread(callback).join(); }

    void Answer(AdType type, bool succeeded) {
        // at() throws if no request of this type is open. The callbacks are copied out and the
        // state is updated before either runs, so a callback already sees the request gone and the
        // advert loaded, and may request again.
        auto [complete, failed] = requests.at(type);
        requests.erase(type);
        if (succeeded) loaded.insert(type);
        FromAnotherThread([&] { succeeded ? complete() : failed("no fill"); });
    }

    std::function<void(bool)> initialised;
    std::map<AdType, std::pair<Action, ErrorAction>> requests;
    // Displaying does not take a type out again, so HasAdOfType() stays true once a request has
    // succeeded.
    std::set<AdType> loaded;
    // Watched first, cancelled second.
    std::pair<Action, Action> display;
    std::string displayedPlacement;
    std::vector<std::pair<AdType, bool>> hides;
    bool ageConfirmed = false, consentGiven = false;
    std::set<std::string> capped;
    std::map<std::string, Action> uncappedActions;
};

}  // namespace Kelvane::Testing
