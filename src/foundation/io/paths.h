#pragma once

#include <compare>
#include <string>
#include <vector>

#include "foundation/reflection/serialisation_attributes.h"

namespace Kelvane::Io::Path {

class RelativePath;

/// A location as an immutable value whose class says what kind it is and which separator it uses. Construction
/// checks and normalises the text; equality and order ignore letter case and refuse paths of another class. ".."
/// parts are kept: whoever takes a part from outside checks it.
class BasePath {
public:
    static constexpr char LinuxDirectorySeparator = '/';
    static constexpr char WindowsDirectorySeparator = '\\';

    static void Describe(TypeBuilder<BasePath>& type) {
        type.Marked(SerialiseOptInAttribute())
            .Field("pathString", &BasePath::pathString, NonPublic(), SerialiseIncludeAttribute());
    }

    struct Manipulator {
        static const std::string& GetAsString(const BasePath& path) { return path.pathString; }
    };

    virtual ~BasePath() = default;

    char DirectorySeparator() const { return directorySeparator; }
    const std::string& PathString() const { return pathString; }
    std::string GetFilename() const;
    std::string GetFilenameMinusExtension() const;
    std::string GetExtension() const;
    /// Throws `InvalidOperationError` for an empty file name.
    bool Hidden() const;
    std::vector<std::string> Split() const;

    /// Both throw `ArgumentError` for a path of another class.
    bool Equals(const BasePath& other) const;
    int CompareTo(const BasePath& other) const;
    std::size_t HashCode() const;
    /// "[" + the class's full name + ": " + the path + "]".
    std::string ToString() const;

    static std::string CombineDirectories(char separator, std::span<const std::string> directories);
    static std::string CombineDirectories(char separator, std::span<const std::string> directories, std::size_t length);
    static std::string GetFullPathString(const BasePath& path);

protected:
    BasePath() = default;
    /// `checked` has passed `ValidateAndFixupPathString`.
    BasePath(char separator, std::string checked) : directorySeparator(separator), pathString(std::move(checked)) {}

    /// Refuses characters that no path may hold and a separator other than the two, and turns the other separator
    /// into `separator`. `type` names the path class in messages.
    static std::string ValidateAndFixupPathString(const std::type_info& type, char separator, std::string text);

    std::string CombinePathStrings(const BasePath& pathToAppend) const;
    std::string GetDirectoryString() const;
    /// The path with "." and a random number below 2^31 - 1 appended.
    std::string GetTemporaryPathString() const;

private:
    void RequireSameClass(const BasePath& other, const std::string& message) const;

    char directorySeparator = LinuxDirectorySeparator;
    std::string pathString;
};

inline bool operator==(const BasePath& a, const BasePath& b) {
    return a.Equals(b);
}

/// A relative path with '/' as its separator. It may be empty.
class BaseRelativePath : public BasePath {
protected:
    using BasePath::BasePath;
};

/// The operations of a path class `T` that give paths of that class.
template <class T, class Base>
class PathOf : public Base {
public:
    T Append(const BasePath& pathToAppend) const { return T(this->CombinePathStrings(pathToAppend)); }
    T AppendRelativePath(const std::string& pathStringToAppend) const;
    T CreateTemporary() const { return T(this->GetTemporaryPathString()); }
    T GetDirectory() const { return T(this->GetDirectoryString()); }

protected:
    using Base::Base;
};

/// An absolute file-system path. Empty text is refused.
class SystemPath final : public PathOf<SystemPath, BasePath> {
public:
    SystemPath() = default;
    explicit SystemPath(std::string pathString);
    explicit SystemPath(const char* pathString) : SystemPath(std::string(pathString)) {}
    explicit SystemPath(const std::filesystem::path& path) : SystemPath(path.string()) {}

    std::filesystem::path ToFilesystemPath() const { return std::filesystem::path(PathString()); }

    static const SystemPath& CurrentPath();
    static const SystemPath& DataPath();
    static const SystemPath& StreamingAssetsPath();
    static const SystemPath& TemporaryCachePath();
    /// "Data" in the application's data folder, made when missing; `IoError` when it cannot be.
    static SystemPath PersistentDataPath();
    /// "Logs" in the application's data folder, made when missing; `IoError` when it cannot be.
    static SystemPath LogPath();
    /// The data folder with `category` appended; nothing is created.
    static SystemPath GetPersistentDataPath(const std::string& category);
    static SystemPath CreateFullPath(const BasePath& relativePath);
};

/// A relative path, written with '/'.
class RelativePath final : public PathOf<RelativePath, BaseRelativePath> {
public:
    static constexpr char platformDirectorySeparator = '/';

    RelativePath() : RelativePath(std::string()) {}
    explicit RelativePath(std::string pathString);
    explicit RelativePath(std::span<const std::string> directories);
};

/// A path inside the project's content.
class EnginePath : public PathOf<EnginePath, BaseRelativePath> {
public:
    EnginePath() : EnginePath(std::string()) {}
    explicit EnginePath(std::string pathString);
};

/// The project path of a resource, such as "Assets/Resources/ui/main.asset".
class ResourcesPath final : public EnginePath {
public:
    static constexpr const char* resourcesString = "resources";

    struct Manipulator {
        /// The resource name: the parts after the last "Resources" folder and the file name without extension.
        /// Throws `InvalidOperationError` when there is no such folder.
        static std::string GetAsString(const ResourcesPath& path);
    };

    explicit ResourcesPath(std::string pathString) : EnginePath(std::move(pathString)) {}
    ResourcesPath GetDirectory() const { return ResourcesPath(GetDirectoryString()); }
};

template <class T, class Base>
T PathOf<T, Base>::AppendRelativePath(const std::string& pathStringToAppend) const {
    return Append(RelativePath(pathStringToAppend));
}

}  // namespace Kelvane::Io::Path

template <std::derived_from<Kelvane::Io::Path::BasePath> T>
struct std::hash<T> {
    std::size_t operator()(const T& path) const { return path.HashCode(); }
};
