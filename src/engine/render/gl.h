#pragma once

// OpenGL ES 3.0 for the renderer's own sources; nothing outside src/engine/render includes this.
#include <GLES3/gl3.h>
