/*
 * Gives the template tests a fixture whose constructor registers the template types and puts a
 * recording device into the app. Data builds start-up data in memory, and StartIdle puts it on a
 * new component in a new active scene and runs one frame, so callers get a start-up that has
 * already been stepped.
 */
#pragma once

#include "engine/platform/device.h"
#include "services/services_test.h"
#include "template/register_types.h"
#include "template/startup/idle_template_initialiser.h"

namespace Kelvane::Testing {

class TemplateTest : public ServicesTest {
protected:
    TemplateTest() {
        Template::RegisterTemplateTypes();
        ProvideDevice();
    }

    void ProvideDevice() {
        auto recording = std::make_shared<RecordingDevice>();
        // A raw pointer for tests to look through; it does not own the device, so the shared
        // pointer handed to the app has to keep it alive.
        device = recording.get();
        app->Provide<Device>(recording);
    }
    // Each restart makes a new device and points `device` at it, so a copy of the pointer taken
    // before the restart no longer names the current one.
    void Restart() {
        ::Testing::EngineTest::Restart();
        Provide();
        ProvideDevice();
    }

    /// Idle start-up data with one experiment of each mode, over storages named after their entries.
    static std::shared_ptr<Template::IdleTemplateInitialiserData> Data(int individualPercentage = 5) {
        auto data = MakeAsset<Template::IdleTemplateInitialiserData>();
        data->individualPercentage = individualPercentage;
        data->defaultMetaData = MakeAsset<DataAsset>();
        data->defaultMetaData->SetName("control");
        for (auto mode : {Template::IdleExperimentMode::SoldierClasses, Template::IdleExperimentMode::TweakedEconomy}) {
            Template::IdleExperiment experiment;
            experiment.mode = mode;
            experiment.metaDataStorage = MakeAsset<DataAsset>();
            experiment.metaDataStorage->SetName(std::string(EnumName(mode)));
            data->experimentList.push_back(experiment);
        }
        return data;
    }

    /// A new active scene with an idle start-up over that data, after one frame.
    Template::IdleTemplateInitialiser& StartIdle(std::shared_ptr<Template::IdleTemplateInitialiserData> data = Data()) {
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& startup = SceneObject::Create("Initialiser", scene).AddComponent<Template::IdleTemplateInitialiser>();
        startup.SetData(std::move(data));
        Step();
        return startup;
    }

    RecordingDevice* device = nullptr;
};

}  // namespace Kelvane::Testing
