#pragma once

#include "data/register_types.h"
#include "data/scenes/scene_initialiser.h"
#include "framework/framework_test.h"

namespace Kelvane::Testing {

/// A scene initialiser that acquires, after its own managers, what the test asks for, and tells the journal when the
/// scene's initialisation is complete.
class TestSceneInitialiser final : public SceneInitialiser {
public:
    static void Describe(TypeBuilder<TestSceneInitialiser>& type) { type.Base<SceneInitialiser>(); }

    void OnInitialise() override {
        SceneInitialiser::OnInitialise();
        if (acquire) acquire(*this);
    }
    void OnSceneInitialisationComplete() override { TheJournal().Write("scene initialisation complete"); }

    std::function<void(SceneInitialiser&)> acquire;
};

class DataTest : public FrameworkTest {
protected:
    DataTest() { RegisterDataTypes(); }

    /// A new active scene with a scene initialiser, after one frame.
    TestSceneInitialiser& StartSceneWithAssets(const std::string& name, std::string assetSceneName,
                                               std::function<void(SceneInitialiser&)> acquire = nullptr) {
        Scene& scene = app->GetScenes().Create(name);
        app->GetScenes().SetActive(scene);
        auto& initialiser = SceneObject::Create("Initialiser", scene).AddComponent<TestSceneInitialiser>();
        initialiser.SetAssetSceneName(std::move(assetSceneName));
        initialiser.acquire = std::move(acquire);
        Step();
        return initialiser;
    }
};

}  // namespace Kelvane::Testing
