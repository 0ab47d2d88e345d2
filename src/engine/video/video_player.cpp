/*
 * Turns a clip, a local path or a web address into frames on a raw image. `Play` settles on a
 * path, fetching a web address to disk first, and `Open` starts a thread that runs the loaded
 * decoder module and queues timed frames. `EngineFrame` moves the clock on, takes the frames whose
 * time has come, shows them and raises the events. Both sides meet in `Session`, whose mutex
 * guards the queue, the size, the error and the two flags; dropping the session stops the thread
 * and waits for it.
 */
#include "engine/video/video_player.h"

#include <dlfcn.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/http.h"
#include "engine/platform/md5.h"
#include "engine/render/texture.h"
#include "engine/scene/application.h"
#include "engine/scene/resources.h"
#include "engine/video/video_api.h"

namespace Engine {

void VideoClip::Describe(TypeBuilder<VideoClip>& type) {
    type.Base<DataAsset>().Field("file", &VideoClip::file).Primary("file");
}

// The lookup takes name and extension apart: `videos/intro.mp4` is sought as `videos/intro` with
// `.mp4`. A resource that has `bytes` gives an empty path, since the decoder opens its input by
// path.
std::filesystem::path VideoClip::Path() const {
    const std::filesystem::path path(file);
    if (path.is_absolute()) return path;
    std::filesystem::path name = path;
    name.replace_extension();
    const ResourceFile* found = App().GetResources().FindFile(name.generic_string(), path.extension().string());
    return found && !found->bytes ? found->path : std::filesystem::path();
}

const KelvaneVideoApi* VideoModule::Api() {
    // The first outcome stands, good or bad: after a failure later calls return null without
    // searching again.
    if (tried) return api;
    tried = true;
    std::vector<std::filesystem::path> candidates;
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
    if (!failed) {
        candidates = {program / "kelvane_video.so", program / ".." / "lib" / "kelvane_video.so",
                      program / ".." / "lib" / "kelvane-academy" / "kelvane_video.so"};
    }
    candidates.emplace_back("kelvane_video.so");
    for (const std::filesystem::path& candidate : candidates) {
        // The bare name has no parent path, so it skips this check and `dlopen` looks for it along
        // the system's library search path.
        if (candidate.has_parent_path() && !std::filesystem::exists(candidate)) continue;
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            error = dlerror();
            continue;
        }
        auto entry = reinterpret_cast<KelvaneVideoModuleEntry>(dlsym(library, "KelvaneVideoModule"));
        const KelvaneVideoApi* found = entry ? entry() : nullptr;
        if (found && found->version == kelvaneVideoApiVersion) {
            // The library stays open, because the table and the functions it points to belong to
            // it.
            api = found;
            return api;
        }
        error = "the video module is of another version";
        dlclose(library);
    }
    if (error.empty()) error = "the video module is not installed";
    return nullptr;
}

/// What the decoding thread and the player share. The thread keeps a few frames ahead; an end of the video is a
/// frame marked `end`, after which a looping video goes on from its start.
struct VideoPlayer::Session {
    struct Frame {
        std::vector<std::uint32_t> pixels;
        double seconds = 0;
        bool end = false;
    };
    static constexpr std::size_t ahead = 3;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Frame> frames;
    std::string error;
    int width = 0, height = 0;
    bool stop = false, finished = false;
    std::thread thread;

    // `stop` is set under the lock so that the thread cannot miss it between testing its condition
    // and falling asleep. The join must come before the members go, as `Run` uses them through a
    // raw pointer; it lasts until a decoder call in progress returns.
    ~Session() {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Run(const KelvaneVideoApi* api, std::string path, bool loop) {
        char message[256] = {};
        KelvaneVideoDecoder* decoder = api->open(path.c_str(), message, sizeof message);
        if (!decoder) return Finish(message);
        const int w = api->width(decoder), h = api->height(decoder);
        {
            // The size is stored before the first frame is pushed, so whoever takes a frame finds
            // its size set.
            const std::lock_guard lock(mutex);
            width = w;
            height = h;
        }
        int framesThisLap = 0;
        // The end comes one frame's length after the last frame.
        double last = 0, length = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // Only this thread pushes, one frame for each wait, so the queue never holds more
                // than `ahead` entries, end marks included.
                wake.wait(lock, [&] { return stop || frames.size() < ahead; });
                if (stop) break;
            }
            Frame frame;
            // One 32-bit value for each pixel: 640 by 360 gives 230400 values, or 921600 bytes.
            // Decoding runs outside the lock, so the player need not wait for it.
            frame.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            const int got = api->next(decoder, reinterpret_cast<std::uint8_t*>(frame.pixels.data()), &frame.seconds,
                                      message, sizeof message);
            if (got < 0) {
                api->close(decoder);
                return Finish(message);
            }
            if (got == 0) {
                // A video without a single frame would lap for ever.
                if (framesThisLap == 0) {
                    api->close(decoder);
                    return Finish("the video has no frames");
                }
                frame.pixels.clear();
                frame.end = true;
                // With frames at 0, 0.04 and 0.08 the length is 0.04 and the end falls at 0.12. A
                // lap of one frame has length 0 and ends at that frame's own time.
                frame.seconds = last + length;
                Push(std::move(frame));
                // The end mark is already queued here, so the last lap reports its end too, even
                // when the rewind fails.
                if (!loop || !api->rewind(decoder)) break;
                framesThisLap = 0;
                last = length = 0;
                continue;
            }
            if (framesThisLap > 0 && frame.seconds > last) length = frame.seconds - last;
            last = frame.seconds;
            ++framesThisLap;
            Push(std::move(frame));
        }
        api->close(decoder);
        Finish({});
    }

    void Push(Frame frame) {
        const std::lock_guard lock(mutex);
        frames.push_back(std::move(frame));
    }

    // The last step of `Run` on each way out. Frames still queued stay there for the player; an
    // empty `why` means a normal end.
    void Finish(std::string why) {
        const std::lock_guard lock(mutex);
        error = std::move(why);
        finished = true;
    }
};

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& type) {
    type.Base<Component>()
        .Field("targetImage", &VideoPlayer::targetImage)
        .Field("url", &VideoPlayer::url)
        .Field("clip", &VideoPlayer::clip)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playOnAwake", &VideoPlayer::playOnAwake);
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnWake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    // Ends a running session or fetch first, so at most one of them feeds the player.
    Stop();
    if (clip) {
        const std::filesystem::path path = clip->Path();
        if (path.empty()) return Fail("the clip '" + clip->file + "' is not among the content");
        return Open(path);
    }
    if (url.empty()) return;
    std::string_view address = url;
    if (address.starts_with("http://") || address.starts_with("https://")) {
        // Fetched through the HTTP client, which checks certificates and follows only http and https.
        HttpRequest request;
        request.url = url;
        // Named by the hash of the address, so the same address gives the same file and its
        // slashes stay out of the name.
        request.file = App().DataFolder() / "VideoStream" / (Md5Hex(url) + ".video");
        request.timeoutSeconds = 120;
        const std::filesystem::path file = request.file;
        playing = true;
        fetch = App().Service<HttpClient>().Send(std::move(request), [this, file](const HttpResponse& response) {
            // Emptied first, so that the `Stop` inside `Fail` does not abort a transfer that has
            // already answered.
            fetch = nullptr;
            if (!response.Succeeded()) {
                return Fail("cannot fetch " + url + ": " +
                            (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
            }
            Open(file);
        });
        return;
    }
    if (address.starts_with("file://")) address.remove_prefix(7);
    Open(std::filesystem::path(address));
}

void VideoPlayer::Open(const std::filesystem::path& path) {
    const KelvaneVideoApi* api = App().Service<VideoModule>().Api();
    if (!api) return Fail(App().Service<VideoModule>().Error());
    session = std::make_shared<Session>();
    playing = true;
    prepared = false;
    playbackTime = 0;
    // `isLooping` is copied for the thread, so a change made during play counts from the next
    // `Play`.
    session->thread = std::thread(&Session::Run, session.get(), api, path.string(), isLooping);
}

void VideoPlayer::Stop() {
    if (fetch) fetch->Abort();
    fetch = nullptr;
    // The player holds the only reference, so this runs `~Session` and waits for the thread. The
    // texture is kept, and with it the last picture.
    session = nullptr;
    playing = false;
    prepared = false;
}

// The event comes after `Stop`, so a handler may call `Play` without having it undone here. `what`
// must not refer into the session, which `Stop` destroys; `EngineFrame` passes its own copy.
void VideoPlayer::Fail(const std::string& what) {
    Stop();
    Log::Error("The video player '" + Name() + "' cannot play: " + what);
    errorReceived(what);
}

void VideoPlayer::Show(const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (!texture || texture->Width() != width || texture->Height() != height) {
        texture = MakeAsset<Texture>(width, height);
    }
    std::copy(pixels.begin(), pixels.end(), texture->Pixels().begin());
    texture->MarkChanged();
    if (RawImage* image = targetImage.Get(); image && image->GetTexture() != texture) image->SetTexture(texture);
}

void VideoPlayer::EngineFrame() {
    if (!session) return;
    // Taken under the lock, shown after it.
    std::vector<Session::Frame> due;
    std::string error;
    bool finished = false;
    int width = 0, height = 0;
    // The clock runs from the first call with a session, even before a frame is decoded; frames
    // that arrive late are due at once.
    playbackTime += Time().UnscaledDeltaTime();
    {
        const std::lock_guard lock(session->mutex);
        width = session->width;
        height = session->height;
        while (!session->frames.empty() && session->frames.front().seconds <= playbackTime) {
            due.push_back(std::move(session->frames.front()));
            session->frames.pop_front();
            // Times after an end mark start over, so they must not be compared with a clock that
            // still counts the old lap.
            if (due.back().end) break;
        }
        // The end, or an error, counts only once the queue is empty, so frames decoded before it
        // are still shown.
        finished = session->finished && session->frames.empty();
        error = session->error;
    }
    session->wake.notify_all();
    for (const Session::Frame& frame : due) {
        if (frame.end) continue;
        Show(frame.pixels, width, height);
        if (!prepared) {
            // Set before the event, so handlers see `IsPrepared` as true. A handler may also call
            // `Stop`, hence the test of `session` after it.
            prepared = true;
            prepareCompleted();
            if (!session) return;
        }
    }
    // With an end at 0.12 and the clock at 0.13, the next lap starts at 0.01.
    if (!due.empty() && due.back().end) {
        // The next lap's clock starts at the end, keeping what this frame ran past it.
        playbackTime = std::max(0.0, playbackTime - due.back().seconds);
        loopPointReached();
        if (!session) return;
    }
    if (finished && !error.empty()) return Fail(error);
    // Unlike `Stop`, a normal end leaves `prepared` set.
    if (finished) {
        session = nullptr;
        playing = false;
    }
}

void VideoPlayer::OnDisabled() {
    Stop();
}

void VideoPlayer::OnDestroyed() {
    Stop();
}

}  // namespace Engine
