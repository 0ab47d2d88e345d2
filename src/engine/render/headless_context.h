#pragma once

#include <memory>

namespace Engine {

/// An OpenGL ES 3.0 context without a window or surface, current on the calling thread for as long as it lives. It
/// draws only into framebuffers that the renderer makes, which is how tests and the playtest tool take pictures.
/// Throws `NotSupportedError` with one clear line when there is no such context to be had.
class HeadlessContext {
public:
    HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;
    ~HeadlessContext();

    void MakeCurrent();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Engine
