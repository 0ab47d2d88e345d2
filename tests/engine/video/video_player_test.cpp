/*
 * Plays small generated clips through a VideoPlayer on a canvas image and watches its texture, its
 * state and its events. The fixture counts the events, and the tests step the application until a
 * condition holds, because frames and errors arrive some steps after Play. Good clips must show
 * their frames in order and loop; bad ones must end in an error or simply stop.
 */
#include "engine/video/video_player.h"

#include <fstream>

#include "engine/render/texture.h"
#include "support/canvas_test.h"
#include "support/test_video.h"

namespace {

using namespace Engine;

class VideoPlayerTest : public Testing::CanvasTest {
protected:
    // The callbacks write to the fixture's counters. Their connections are kept in the member
    // declared last, which is destroyed before the counters.
    VideoPlayer& Player(bool looping) {
        SceneObject& canvas = BuildCanvas("  - { name: Screen, components: { RectTransform: {}, RawImage: {} } }");
        SceneObject& screen = *canvas.Find("Screen");
        VideoPlayer& player = screen.AddComponent<VideoPlayer>();
        player.targetImage = screen.GetComponent<RawImage>();
        player.isLooping = looping;
        connections += player.prepareCompleted.Add([this] { ++prepared; });
        connections += player.loopPointReached.Add([this] { ++ends; });
        connections += player.errorReceived.Add([this](const std::string&) { ++errors; });
        return player;
    }

    /// Steps until the picture shows a frame of that grey level, give or take the encoder's rounding.
    bool ShowsLevel(VideoPlayer& player, int level) {
        return StepUntilReally([&] {
            const std::shared_ptr<Texture>& texture = player.GetTexture();
            // There may be no texture yet in the first steps, which counts as not there and is
            // tried again.
            if (!texture) return false;
            return std::abs(texture->GetPixel(16, 8).r * 255 - static_cast<float>(level)) < 12;
        });
    }

    Testing::TemporaryFolder folder;
    std::filesystem::path file = folder.Path() / "clip.mp4";
    int prepared = 0, ends = 0, errors = 0;
    Connections connections;
};

TEST_F(VideoPlayerTest, AnMp4PlaysItsFramesInOrderIntoTheImageAndLoops) {
    Testing::WriteTestVideo(file, 5, 10);
    VideoPlayer& player = Player(true);
    player.SetUrl(file.string());
    player.Play();
    ASSERT_TRUE(ShowsLevel(player, Testing::TestVideoLevel(0, 5)));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player.GetTexture()->Width(), 32);
    EXPECT_EQ(player.targetImage->GetTexture(), player.GetTexture());
    ASSERT_TRUE(ShowsLevel(player, Testing::TestVideoLevel(4, 5)));
    // Two ends prove that playback went on after the first lap.
    ASSERT_TRUE(StepUntilReally([&] { return ends >= 2; })) << "a looping video reaches its end on every lap";
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(prepared, 1) << "prepared once for each play";

    player.isLooping = false;
    player.Play();
    // With looping off the player has to stop by itself at the end; nothing here calls for it.
    ASSERT_TRUE(StepUntilReally([&] { return !player.IsPlaying(); }));
    EXPECT_EQ(prepared, 2);
    EXPECT_EQ(errors, 0);
}

TEST_F(VideoPlayerTest, ADamagedOrMissingVideoIsAnErrorAndNotACrash) {
    Testing::WriteTestVideo(file, 20, 10, 64, 64);
    // Garble the pictures, and keep the index at the end that finds them.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Spoils one byte in seven in the second quarter of the file. For 4000 bytes that is 1000,
    // 1007 and so on below 2000, and byte 1000 becomes 31000 modulo 256, which is 24. The values
    // depend only on the position, so the damage is the same on each run.
    for (std::size_t i = bytes.size() / 4; i < bytes.size() / 2; i += 7) bytes[i] = static_cast<char>(i * 31);
    const std::filesystem::path damaged = folder.Path() / "damaged.mp4", noise = folder.Path() / "noise.mp4";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // player opens it.
    std::ofstream(damaged, std::ios::binary) << bytes;
    std::ofstream(noise, std::ios::binary) << std::string(4096, '\x5A');

    VideoPlayer& player = Player(false);
    for (const std::filesystem::path& path : {noise, folder.Path() / "absent.mp4"}) {
        // The counter is shared by both paths, and the wait below needs exactly one error for this
        // one.
        errors = 0;
        player.SetUrl(path.string());
        player.Play();
        ASSERT_TRUE(StepUntilReally([&] { return errors == 1; })) << path;
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(Testing::TakeErrors("cannot play"), 1) << path;
    }
    errors = 0;
    player.SetUrl(damaged.string());
    player.Play();
    // Waits for the end of playback and not for an error, since either outcome is allowed.
    ASSERT_TRUE(StepUntilReally([&] { return !player.IsPlaying(); }));
    // Damage that the decoder can step over still plays; what it cannot is reported.
    EXPECT_EQ(Testing::TakeErrors("cannot play"), errors);
}

}  // namespace
