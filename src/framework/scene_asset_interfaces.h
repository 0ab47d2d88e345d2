#pragma once

#include "foundation/async/async_operation.h"

namespace Kelvane {

/// A node of the asset manager's tree of loads: the asset manager's `IHandle`.
class IAssetHandle : public IHandle {};

/// A scene loaded additively by the scene manager: the scene manager's `IScene`.
class IScene {
public:
    virtual ~IScene() = default;
};

}  // namespace Kelvane
