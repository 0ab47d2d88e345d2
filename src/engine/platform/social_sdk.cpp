/*
 * Two clients that contact no network: one refuses each request, the other keeps it until it is
 * answered. The offline one runs the callback before the request returns. The recording one writes
 * each request both to `asked`, which lasts, and to `calls`, from which `Answer` removes it.
 */
#include "engine/platform/social_sdk.h"

#include <utility>

namespace Engine {

void OfflineSocialSdk::Initialise(std::function<void()> onComplete, std::function<void(bool)>) {
    initialised = true;
    if (onComplete) onComplete();
}

void OfflineSocialSdk::Refuse(const ResultAction& onResult) {
    // Checked because calling an empty `std::function` throws.
    if (onResult) onResult({std::string(offlineError), false, {}, nullptr});
}

void OfflineSocialSdk::LogIn(const std::vector<std::string>&, ResultAction onResult) {
    Refuse(onResult);
}

void OfflineSocialSdk::GraphGet(const std::string&, ResultAction onResult) {
    Refuse(onResult);
}

void OfflineSocialSdk::FetchDeferredAppLinkData(ResultAction onResult) {
    Refuse(onResult);
}

void RecordingSocialSdk::Initialise(std::function<void()> onComplete, std::function<void(bool)>) {
    ++initialisations;
    pendingInitialise = std::move(onComplete);
}

void RecordingSocialSdk::CompleteInitialise() {
    initialised = true;
    // The member is emptied before the callback runs, so a callback that initialises again keeps
    // its new one, and completing twice calls nothing twice.
    if (auto complete = std::exchange(pendingInitialise, nullptr)) complete();
}

void RecordingSocialSdk::LogIn(const std::vector<std::string>& readPermissions, ResultAction onResult) {
    std::string what = "log in ";
    for (std::size_t i = 0; i < readPermissions.size(); ++i) what += (i ? "," : "") + readPermissions[i];
    // Copied here, since the next line moves the text away.
    asked.push_back(what);
    calls.push_back({std::move(what), std::move(onResult)});
}

void RecordingSocialSdk::GraphGet(const std::string& path, ResultAction onResult) {
    asked.push_back("get " + path);
    calls.push_back({"get " + path, std::move(onResult)});
}

void RecordingSocialSdk::FetchDeferredAppLinkData(ResultAction onResult) {
    asked.push_back("app link");
    calls.push_back({"app link", std::move(onResult)});
}

std::vector<std::string> RecordingSocialSdk::Asked() const {
    return asked;
}

bool RecordingSocialSdk::Answer(std::string_view what, const SocialResult& result) {
    for (auto call = calls.begin(); call != calls.end(); ++call) {
        // A prefix is enough: "get /me" also answers "get /me/friends" if that was asked first.
        if (!call->what.starts_with(what)) continue;
        ResultAction action = std::move(call->onResult);
        // Taken out before the callback runs, as the callback may make requests that grow `calls`
        // and invalidate the iterator.
        calls.erase(call);
        if (action) action(result);
        return true;
    }
    return false;
}

}  // namespace Engine
