#pragma once

// Everything above the engine is written in its terms, and each layer in those of the layers below.

namespace Engine {}

namespace Kelvane {
using namespace Engine;
}

namespace Template {
using namespace Kelvane;
}

namespace Game {
using namespace Template;
}
