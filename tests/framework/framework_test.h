/*
 * Collects what test managers and initialisers do as lines in one journal, kept as an application
 * service, so that a test can compare the order of their hooks. FrameworkTest registers the
 * framework types, then StartScene activates a scene, gives it a TestInitialiser and runs one
 * frame, in which managers are acquired and activated. A test then calls Take to read the lines
 * and empty the journal.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scenes.h"
#include "framework/hierarchy/initialiser.h"
#include "framework/manager.h"
#include "framework/register_types.h"
#include "support/engine_test.h"

namespace Kelvane::Testing {

/// What the test classes did, in order.
struct Journal {
    std::vector<std::string> lines;
    void Write(std::string line) { lines.push_back(std::move(line)); }
    // Leaves the journal empty, so the next Take returns just what was written in between.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

inline Journal& TheJournal() {
    return App().Service<Journal>();
}

/// An initialiser that acquires, after the base three, what the test asks for.
class TestInitialiser final : public Initialiser {
public:
    static void Describe(TypeBuilder<TestInitialiser>& type) { type.Base<Initialiser>(); }

    void OnInitialise() override {
        Initialiser::OnInitialise();
        // An empty function would throw when called, so a scene started without one gets the base
        // managers alone.
        if (acquire) acquire(*this);
    }
    void OnActivate() override { TheJournal().Write(GetObject().GetScene().Name() + " activate"); }
    void OnDeactivate() override { TheJournal().Write(GetObject().GetScene().Name() + " deactivate"); }

    std::function<void(Initialiser&)> acquire;
};

/// A manager that writes its hooks to the journal under its label.
class RecordingManager : public Manager {
public:
    void OnInitialise() override { TheJournal().Write(Label() + " initialise"); }
    void OnRegister() override { TheJournal().Write(Label() + " register"); }
    void OnActivate(bool first) override { TheJournal().Write(Label() + (first ? " activate new" : " activate")); }
    void OnDeactivate() override {
        Manager::OnDeactivate();
        TheJournal().Write(Label() + " deactivate");
    }
    void OnShutdown() override {
        Manager::OnShutdown();
        TheJournal().Write(Label() + " shutdown");
    }
    void OnDisabled() override { TheJournal().Write(Label() + " disabled"); }
    void OnPause(bool paused) override { TheJournal().Write(Label() + (paused ? " pause" : " resume")); }

protected:
    virtual std::string Label() const = 0;
};

class FrameworkTest : public ::Testing::EngineTest {
protected:
    // Runs before the members of derived fixtures, some of which start a scene in their own
    // initialisers and need the types registered.
    FrameworkTest() { RegisterFrameworkTypes(); }

    /// A new active scene whose initialiser acquires what `acquire` does, after one frame.
    TestInitialiser& StartScene(const std::string& name, std::function<void(Initialiser&)> acquire = nullptr) {
        Scene& scene = app->GetScenes().Create(name);
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<TestInitialiser>();
        // Set after AddComponent, which is in time because OnInitialise runs later, within Step.
        initialiser.acquire = std::move(acquire);
        Step();
        return initialiser;
    }
};

}  // namespace Kelvane::Testing
