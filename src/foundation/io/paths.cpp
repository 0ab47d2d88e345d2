/*
 * Holds path texts in classes that each fix one directory separator, and derives names, folders,
 * combined paths and well-known locations from them. The constructors pass their text through
 * `ValidateAndFixupPathString`, so the other methods can search for a single separator. Most of
 * the work is on text alone; the disk is consulted for the well-known folders, and `Made` creates
 * them. Equality, order and hash share one rule, ASCII letters without regard to case, and must
 * change together.
 */
#include "foundation/io/paths.h"

#include <mutex>
#include <random>

#include "engine/core/text.h"

namespace Kelvane::Io::Path {

namespace {

/// One generator for every thread, seeded once from the system, so that simultaneous callers never share a name.
std::uint32_t NextTemporaryNumber() {
    static std::mutex lock;
    static std::mt19937 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    std::uniform_int_distribution<std::uint32_t> numbers(0, 2147483646);
    // Drawing changes the generator's state, so it happens under the lock, which is held until the
    // result is computed.
    const std::lock_guard guard(lock);
    return numbers(generator);
}

/// The folder, made with those above it when missing; `IoError` naming it and why when it cannot be.
const SystemPath& Made(const SystemPath& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder.ToFilesystemPath(), failed);
    if (failed) throw IoError(fmt::format("Cannot make the folder {}: {}", folder.PathString(), failed.message()));
    // This is the caller's own reference. `PersistentDataPath` and `LogPath` pass a temporary and
    // return by value, which copies it before it is gone.
    return folder;
}

}  // namespace

// Runs before the path object exists, while its base is being initialised, so the class arrives as
// an argument; it serves only the error message.
std::string BasePath::ValidateAndFixupPathString(const std::type_info& type, char separator, std::string text) {
    // System calls end a path at the first zero character and would silently use a shorter one.
    // The explicit length 1 below is needed because a plain "\0" literal would convert to an empty
    // view.
    if (text.find('\0') != std::string::npos) {
        throw ArgumentError("Path '" + ReplaceAll(text, std::string_view("\0", 1), "\\0") +
                            "' has invalid path-characters.");
    }
    if (separator == WindowsDirectorySeparator) {
        std::replace(text.begin(), text.end(), LinuxDirectorySeparator, WindowsDirectorySeparator);
    } else if (separator == LinuxDirectorySeparator) {
        std::replace(text.begin(), text.end(), WindowsDirectorySeparator, LinuxDirectorySeparator);
    } else {
        throw ArgumentError(std::string("Invalid directory separator '") + separator + "' specified for path-type " +
                            FullNameOf(type));
    }
    return text;
}

std::string BasePath::GetFilename() const {
    // A path ending in the separator has an empty name: "a/b/" gives "".
    const auto last = pathString.rfind(directorySeparator);
    return last == std::string::npos ? pathString : pathString.substr(last + 1);
}

std::string BasePath::GetFilenameMinusExtension() const {
    const std::string name = GetFilename();
    // Only the last dot counts: "a.tar.gz" gives "a.tar" here and "gz" in `GetExtension`. For
    // ".profile" this part is empty and the extension is "profile".
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string BasePath::GetExtension() const {
    const std::string name = GetFilename();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool BasePath::Hidden() const {
    const std::string name = GetFilename();
    // Empty for an empty path or one ending in the separator; `front` must not be called on an
    // empty string.
    if (name.empty()) throw InvalidOperationError("File name is empty");
    return name.front() == '.';
}

std::vector<std::string> BasePath::Split() const {
    std::string_view text = pathString;
    // Without this, an absolute path would begin with an empty part; "/a/b" now splits like "a/b".
    // The call below is qualified because this method hides the free function of the same name.
    if (!text.empty() && text.front() == directorySeparator) text.remove_prefix(1);
    return Engine::Split(text, directorySeparator);
}

void BasePath::RequireSameClass(const BasePath& other, const std::string& message) const {
    // Mixing path classes is treated as a caller's error and throws, instead of counting as
    // unequal.
    if (typeid(*this) != typeid(other)) throw ArgumentError(message);
}

bool BasePath::Equals(const BasePath& other) const {
    RequireSameClass(other, "Cannot test whether paths are equal because they're of different types.");
    return ToLowerAscii(pathString) == ToLowerAscii(other.pathString);
}

int BasePath::CompareTo(const BasePath& other) const {
    RequireSameClass(other, "Cannot compare path of type: " + FullNameOf(typeid(*this)) +
                                ": with path of type: " + FullNameOf(typeid(other)));
    const int order = ToLowerAscii(pathString).compare(ToLowerAscii(other.pathString));
    // `compare` promises only the sign, so the result is reduced to -1, 0 or 1.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::size_t BasePath::HashCode() const {
    // Lower-cased as in `Equals`, so that equal paths such as "Data/A" and "data/a" get the same
    // hash.
    return std::hash<std::string>()(ToLowerAscii(pathString));
}

std::string BasePath::ToString() const {
    return "[" + FullNameOf(typeid(*this)) + ": " + pathString + "]";
}

std::string BasePath::CombineDirectories(char separator, std::span<const std::string> directories) {
    return CombineDirectories(separator, directories, directories.size());
}

std::string BasePath::CombineDirectories(char separator, std::span<const std::string> directories, std::size_t length) {
    // `first` requires a count within the span, so a larger `length` is cut down to all
    // directories.
    return Join(directories.first(std::min(length, directories.size())), std::string(1, separator));
}

std::string BasePath::GetFullPathString(const BasePath& path) {
    // Relative text is resolved against the working directory at the time of the call. Normalising
    // works on the text alone: "/a/../b" becomes "/b" without looking at links on disk.
    return std::filesystem::absolute(path.pathString).lexically_normal().string();
}

std::string BasePath::CombinePathStrings(const BasePath& other) const {
    // Empty and "." add nothing, so the other side is returned as it is and no stray separator
    // appears. When both add nothing, the other path's text is the result.
    if (pathString.empty() || pathString == ".") return other.pathString;
    if (other.pathString.empty() || other.pathString == ".") return pathString;
    return pathString + directorySeparator + other.pathString;
}

std::string BasePath::GetDirectoryString() const {
    const auto last = pathString.rfind(directorySeparator);
    // Empty both for a bare name and for a name directly under the root, as in "/a".
    return last == std::string::npos ? std::string() : pathString.substr(0, last);
}

std::string BasePath::GetTemporaryPathString() const {
    // Only forms a name in the same folder, such as "save.dat.123"; no file is created or looked
    // for.
    return pathString + "." + std::to_string(NextTemporaryNumber());
}

namespace {

std::string CheckedAbsolute(std::string text) {
    // Only empty text is refused; a relative path passes. `SystemPath` applies this before the
    // separators are fixed.
    if (text.empty()) {
        throw ArgumentError("Cannot specify empty strings when using path-type " + FullNameOf(typeid(SystemPath)));
    }
    return text;
}

}  // namespace

SystemPath::SystemPath(std::string pathString)
    : PathOf(std::filesystem::path::preferred_separator,
             ValidateAndFixupPathString(typeid(SystemPath), std::filesystem::path::preferred_separator,
                                        CheckedAbsolute(std::move(pathString)))) {}

const SystemPath& SystemPath::CurrentPath() {
    // Taken at the first call and kept: a later change of the working directory shows in
    // `CreateFullPath`, but not here.
    static const SystemPath path(std::filesystem::current_path());
    return path;
}

const SystemPath& SystemPath::DataPath() {
    // The link leads to the running executable, so this is the folder the program lies in,
    // wherever it was started from.
    static const SystemPath path(std::filesystem::canonical("/proc/self/exe").parent_path());
    return path;
}

const SystemPath& SystemPath::StreamingAssetsPath() {
    static const SystemPath path = DataPath().AppendRelativePath("StreamingAssets");
    return path;
}

const SystemPath& SystemPath::TemporaryCachePath() {
    static const SystemPath path(std::filesystem::temp_directory_path());
    return path;
}

SystemPath SystemPath::GetPersistentDataPath(const std::string& category) {
    // Only forms the path; `PersistentDataPath` and `LogPath` also make their folder, on each
    // call.
    return SystemPath(App().DataFolder()).AppendRelativePath(category);
}

SystemPath SystemPath::PersistentDataPath() {
    return Made(GetPersistentDataPath("Data"));
}

SystemPath SystemPath::LogPath() {
    return Made(GetPersistentDataPath("Logs"));
}

SystemPath SystemPath::CreateFullPath(const BasePath& relativePath) {
    return SystemPath(GetFullPathString(relativePath));
}

RelativePath::RelativePath(std::string pathString)
    : PathOf(platformDirectorySeparator,
             ValidateAndFixupPathString(typeid(RelativePath), platformDirectorySeparator, std::move(pathString))) {}

RelativePath::RelativePath(std::span<const std::string> directories)
    : RelativePath(CombineDirectories(platformDirectorySeparator, directories)) {}

EnginePath::EnginePath(std::string pathString)
    : PathOf(LinuxDirectorySeparator,
             ValidateAndFixupPathString(typeid(EnginePath), LinuxDirectorySeparator, std::move(pathString))) {}

std::string ResourcesPath::Manipulator::GetAsString(const ResourcesPath& path) {
    const std::string name = path.GetFilenameMinusExtension();
    const std::vector<std::string> parts = path.Split();
    // Searches backwards from the part before the file name, so the innermost matching folder wins
    // and a file of that name does not count. The index is signed because the loop ends below
    // zero; a lone file name starts at -1 and goes straight to the exception.
    for (std::ptrdiff_t index = std::ssize(parts) - 2; index >= 0; --index) {
        if (!EqualsIgnoreCase(parts[static_cast<std::size_t>(index)], resourcesString)) continue;
        std::string resource;
        // Joins the folders between the match and the file name: "Assets/Resources/UI/Icon.png"
        // matches at index 1, adds "UI/" and returns "UI/Icon".
        for (std::size_t part = static_cast<std::size_t>(index) + 1; part + 1 < parts.size(); ++part) {
            resource += parts[part] + path.DirectorySeparator();
        }
        return resource + name;
    }
    throw InvalidOperationError("Specified path does not contain a 'Resources' folder - " + path.PathString());
}

}  // namespace Kelvane::Io::Path
