/*
 * Takes screenshots through the capture manager with an offscreen renderer, then reads the PNG
 * files back and checks size and colour. Capture turns each outcome into a journal line with the
 * name, the file and the frame, so the order and spacing of captures can be read from text. One
 * test attaches a renderer and adds a camera; the other does neither and expects failures.
 */
#include "data/files/screen_capture_manager.h"

#include <fstream>

#include "data/data_test.h"
#include "engine/register_types.h"
#include "engine/render/camera.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"

namespace Kelvane::Testing {
namespace {

namespace fs = std::filesystem;

class ScreenCaptureTest : public DataTest {
protected:
    ScreenCaptureTest() {
        Engine::RegisterTypes();
        captures = &StartSceneWithAssets("start", "", [](SceneInitialiser& initialiser) {
                        initialiser.AcquireManager<Io::FileManager>();
                        initialiser.AcquireManager<ScreenCaptureManager>();
                    }).GetManager<ScreenCaptureManager>();
        Step(2);
        TheJournal().Take();
    }

    void Capture(const std::string& name) {
        captures->CaptureScreenshot(
            name,
            [name](const Io::SystemPath& path) {
                // The frame number is taken when the callback runs, not when the capture is asked
                // for.
                TheJournal().Write(name + " " + path.ToFilesystemPath().filename().string() + " at frame " +
                                   std::to_string(Time().FrameCount()));
            },
            [name] { TheJournal().Write(name + " failed"); });
    }

    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    ScreenCaptureManager* captures = nullptr;
};

TEST_F(ScreenCaptureTest, SavesPngPicturesOneAfterAnother) {
    // The folder is there before any capture, which also lets the older picture be written below.
    EXPECT_TRUE(fs::is_directory(dataFolder.Path() / "Data" / "Screenshot"));
    Renderer& renderer = App().Service<Renderer>();
    renderer.AttachSurfaceless(48, 32);
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.background = Colour(0.2f, 0.6f, 1.0f);
    // Plain text already lies under the second name, so that capture must replace the file or
    // ReadPng would not find a picture.
    std::ofstream(ScreenCaptureManager::GetFilePath("second").ToFilesystemPath()) << "an older picture";

    Capture("first");
    Capture("second");
    ASSERT_TRUE(StepUntilReally([] { return TheJournal().lines.size() == 2; }));
    const std::vector<std::string> lines = TheJournal().Take();
    EXPECT_THAT(lines[0], testing::StartsWith("first first.png"));
    EXPECT_THAT(lines[1], testing::StartsWith("second second.png"));
    // The text from "frame" onwards differs between the lines, so two captures asked for together
    // end in different frames.
    EXPECT_NE(lines[0].substr(lines[0].find("frame")), lines[1].substr(lines[1].find("frame")));

    for (const char* name : {"first", "second"}) {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels =
            ReadPng(Bytes(ScreenCaptureManager::GetFilePath(name).ToFilesystemPath()), width, height);
        EXPECT_EQ(width, 48);
        EXPECT_EQ(height, 32);
        // Nothing is drawn in front of the background, so the first pixel shows it. The channels
        // 0.2, 0.6 and 1.0 fall on 51, 153 and 255 in eight bits, so an exact comparison works.
        EXPECT_EQ(pixels.at(0), Colour(0.2f, 0.6f, 1.0f).Packed()) << name;
    }
    renderer.Detach();
}

TEST_F(ScreenCaptureTest, WithoutAPictureItFailsAndGoesOn) {
    Capture("none");
    Capture("again");
    Step(2);
    // Each capture runs its failure callback, and the first failure does not hold up the second.
    EXPECT_THAT(TheJournal().Take(), testing::ElementsAre("none failed", "again failed"));
}

}  // namespace
}  // namespace Kelvane::Testing
