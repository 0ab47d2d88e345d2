#pragma once

#include "foundation/async/async_operation.h"

namespace Kelvane {

namespace Hierarchy {
class Initialiser;
}

/// A working object bound to one manager, which disposes it when the scene ends (or, once persistent, when the
/// manager shuts down). Disposing it twice does nothing the second time.
class IManaged : public IDisposable {
public:
    /// The owning manager's initialiser; throws when it is not bound.
    virtual Hierarchy::Initialiser& GetInitialiser() = 0;
};

/// A managed object of a manager of type `T`.
template <class T>
class IManagedOf : public IManaged {
public:
    /// Null before binding and after disposal.
    virtual T* GetManager() const = 0;
    /// Binds it; a bound object throws `InvalidOperationError` and stays as it was.
    virtual void OnInitialise(T& manager) = 0;
    virtual void OnShutdown() = 0;
};

}  // namespace Kelvane
