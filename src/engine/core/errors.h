#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

/// Base of everything the engine and the code above it throw. `what()` is the message exactly as given.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The call is not allowed in the object's present state.
struct InvalidOperationError : Error {
    using Error::Error;
};

struct ArgumentError : Error {
    using Error::Error;
};

struct ArgumentNullError : ArgumentError {
    using ArgumentError::ArgumentError;
};

/// An argument or an index lies outside what is allowed.
struct OutOfRangeError : ArgumentError {
    using ArgumentError::ArgumentError;
};

/// A value given on the command line that the run cannot use. A program exits with status 2 for it, as for any bad
/// option.
struct OptionError : ArgumentError {
    using ArgumentError::ArgumentError;
};

struct DuplicateKeyError : ArgumentError {
    using ArgumentError::ArgumentError;
};

struct KeyNotFoundError : Error {
    using Error::Error;
};

/// Something absent or already destroyed was used.
struct NullReferenceError : Error {
    using Error::Error;
};

struct InvalidCastError : Error {
    using Error::Error;
};

struct MissingMethodError : Error {
    using Error::Error;
};

struct NotImplementedError : Error {
    using Error::Error;
};

struct NotSupportedError : Error {
    using Error::Error;
};

/// Text that does not have the expected form.
struct FormatError : Error {
    using Error::Error;
};

struct IoError : Error {
    using Error::Error;
};

}  // namespace Engine
