/*
 * Gives service tests a running app with recording analytics back ends and a start-up component
 * under their control. StartWith builds a fresh active scene, steps one frame, and returns the
 * manager that the component acquired while initialising. Recording controllers write into the
 * fixture's `events` by reference, so a test reads what the services logged from one list. The
 * back ends are provided by the constructor and have to be provided again after a restart.
 */
#pragma once

#include "engine/core/format.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/preferences.h"
#include "framework/framework_test.h"
#include "services/analytics/analytics_manager.h"
#include "services/register_types.h"
#include "services/startup/template_startup.h"

namespace Kelvane::Testing {

/// A start-up component as the services see it: a device id, deep links of the scheme "qztest", and applications
/// that a test lists as installed.
class TestStartup final : public Initialiser, public Services::ITemplateStartup {
public:
    static void Describe(TypeBuilder<TestStartup>& type) { type.Base<Initialiser>(); }

    void OnInitialise() override {
        Initialiser::OnInitialise();
        // Runs after the base has initialised, because the callback acquires managers through this
        // component. An empty callback is allowed and acquires nothing.
        if (acquire) acquire(*this);
    }

    std::string DeviceId() override { return "device-1"; }
    Connection RegisterDeepLinkAction(DeepLinkAction action) override {
        // Links that came before this subscription are replayed first, so a late subscriber hears
        // them too. The replay must precede the move below, which gives `action` away.
        for (const Uri& link : links) action(link, firstSession);
        return deepLink.Add(std::move(action));
    }
    void RegisterDeepLink(std::string_view url) override {
        std::optional<Uri> link = Uri::Parse(url);
        if (!link || !link->HasScheme("qztest")) return;
        // Kept as well as announced, so that later subscribers get it by replay.
        links.push_back(*link);
        deepLink(*link, firstSession);
    }
    bool ApplicationInstalled(const std::string& applicationId, const std::string&) override {
        // Matches the whole id; the second argument plays no part.
        return std::ranges::find(installed, applicationId) != installed.end();
    }
    std::string DeepLinkIdentifier() const override { return "test"; }
    bool FirstSession() const override { return firstSession; }

    // Has to be set before the frame that initialises the component.
    std::function<void(Initialiser&)> acquire;
    // Accepted links in order of arrival, the source of the replay.
    std::vector<Uri> links;
    std::vector<std::string> installed;
    bool firstSession = true;

private:
    Event<const Uri&, bool> deepLink;
};

/// Writes each event it is given as "name key=value ...", in order.
class RecordingAnalyticsController final : public Analytics::IAnalyticsController {
public:
    // Keeps a reference, so the vector must outlive the controller.
    explicit RecordingAnalyticsController(std::vector<std::string>& lines) : lines(lines) {}

    void SetupController(Analytics::AnalyticsManager&, int timeout) override {
        lines.push_back("setup " + std::to_string(timeout));
    }
    void SetPlayerId(const std::string& id) override { lines.push_back("player " + id); }
    void SetExperiment(const std::string& experiment) override { lines.push_back("experiment " + experiment); }
    void Activate() override { lines.push_back("activate"); }
    void Deactivate() override { lines.push_back("deactivate"); }
    void LogCustomEvent(const std::string& name, const Analytics::EventData& data) override;

private:
    std::vector<std::string>& lines;
};

inline void RecordingAnalyticsController::LogCustomEvent(const std::string& name, const Analytics::EventData& data) {
    std::string line = name;
    for (const auto& [key, value] : data) {
        line += " " + key + "=";
        line += std::visit(
            [](const auto& held) -> std::string {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    return "null";
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return held;
                } else if constexpr (std::is_same_v<T, bool>) {
                    return held ? "true" : "false";
                } else if constexpr (std::is_same_v<T, Analytics::EnumValue>) {
                    return held.name;
                } else if constexpr (std::is_same_v<T, float>) {
                    return FormatNumber(held) + "f";
                } else {
                    return FormatNumber(held);
                }
            },
            value);
    }
    lines.push_back(line);
}

class ServicesTest : public FrameworkTest {
protected:
    ServicesTest() {
        RegisterServiceTypes();
        Register<TestStartup>();
        Provide();
    }

    /// The recording back ends, again after a restart.
    void Provide() {
        auto recording = std::make_shared<RecordingAnalyticsSdk>();
        // A plain pointer to the latest recorder; each call of Provide points it at a new one.
        sdk = recording.get();
        app->Provide<AnalyticsSdk>(recording);
        auto& registry = app->Service<Analytics::AnalyticsControllerRegistry>();
        // Controllers made by any run write to the same `events`, so lines pile up across restarts
        // until TakeEvents empties the list.
        registry.Add([this] { return std::make_unique<RecordingAnalyticsController>(events); });
    }

    Preferences& Store() { return App().Service<Preferences>(); }

    /// A new active scene whose start-up acquires what `acquire` does, after one frame.
    TestStartup& StartStartup(std::function<void(Initialiser&)> acquire,
                              std::function<void(TestStartup&)> before = {}) {
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& startup = SceneObject::Create("Initialiser", scene).AddComponent<TestStartup>();
        // Both callbacks are handled between adding the component and stepping the frame. `before`
        // can thus still change what the managers will see, such as installed applications or the
        // first-session flag.
        startup.acquire = std::move(acquire);
        if (before) before(startup);
        Step();
        return startup;
    }

    /// A scene whose start-up acquires one `M`, after one frame.
    template <class M>
    M& StartWith() {
        // Filled by the callback during the frame that StartStartup steps. The lambda refers to
        // this local, so it must not run after StartWith has returned.
        M* manager = nullptr;
        StartStartup([&](Initialiser& initialiser) { manager = &initialiser.AcquireManager<M>(); });
        return Require(manager);
    }

    // Leaves the list empty, so the next call returns just the events logged since this one.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    RecordingAnalyticsSdk* sdk = nullptr;
    std::vector<std::string> events;
};

}  // namespace Kelvane::Testing
