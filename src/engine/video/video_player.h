#pragma once

#include <memory>
#include <string>

#include "engine/canvas/image.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"

struct KelvaneVideoApi;

namespace Engine {

class HttpTransfer;

/// A video file among the content: `file` is a path inside a content folder, or an absolute one.
class VideoClip : public DataAsset {
public:
    static void Describe(TypeBuilder<VideoClip>& type);

    /// Where it lies on disk, or empty when no content folder holds it.
    std::filesystem::path Path() const;

    std::string file;
};

/// The video module, loaded the first time a video plays: `App().Service<VideoModule>()`. It stays loaded.
class VideoModule {
public:
    /// Null when the module cannot be loaded; `Error` then says why.
    const KelvaneVideoApi* Api();
    const std::string& Error() const { return error; }

private:
    const KelvaneVideoApi* api = nullptr;
    bool tried = false;
    std::string error;
};

/// Plays a video into a raw image: its clip, or else its URL (a local file, or an http or https address that it first
/// fetches into the data folder). Frames are decoded on a thread of their own, a few ahead, and shown at the pace of
/// the unscaled clock. `prepareCompleted` follows the first frame of each play, `loopPointReached` each end (every
/// lap of a looping video). A file that cannot be read or decoded is logged as an error, raises `errorReceived` and
/// stops the player; it never ends the program.
///
///     VideoPlayer: { targetImage: ., url: videos/intro.mp4, isLooping: true }
class VideoPlayer final : public Component {
public:
    static void Describe(TypeBuilder<VideoPlayer>& type);

    VideoPlayer();
    ~VideoPlayer() override;

    const std::string& Url() const { return url; }
    void SetUrl(std::string value) { url = std::move(value); }
    const std::shared_ptr<VideoClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<VideoClip> value) { clip = std::move(value); }

    /// Starts again from the first frame of the clip, or of the URL without one. Nothing without either.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    bool IsPrepared() const { return prepared; }
    /// The picture, made at the video's size once it is prepared.
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }

    void OnWake() override;
    void EngineFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    Event<> prepareCompleted;
    Event<> loopPointReached;
    Event<const std::string&> errorReceived;

    Ref<RawImage> targetImage;
    std::string url;
    std::shared_ptr<VideoClip> clip;
    bool isLooping = false;
    bool playOnAwake = false;

private:
    struct Session;

    void Open(const std::filesystem::path& path);
    void Fail(const std::string& what);
    void Show(const std::vector<std::uint32_t>& pixels, int width, int height);

    std::shared_ptr<Session> session;
    std::shared_ptr<HttpTransfer> fetch;
    std::shared_ptr<Texture> texture;
    double playbackTime = 0;
    bool playing = false, prepared = false;
};

}  // namespace Engine
