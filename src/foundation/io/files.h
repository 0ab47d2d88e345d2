#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/helpers/flags.h"
#include "foundation/io/paths.h"

namespace Kelvane::Io {

using Path::SystemPath;

/// File attributes as bits. On this platform a file is `ReadOnly` without write permission, `Hidden` when its name
/// starts with a dot, and `Normal` when it is neither and no directory.
enum class FileAttributes : std::int32_t {
    None = 0,
    ReadOnly = 1,
    Hidden = 2,
    System = 4,
    Directory = 16,
    Archive = 32,
    Device = 64,
    Normal = 128,
    Temporary = 256,
    SparseFile = 512,
    ReparsePoint = 1024,
    Compressed = 2048,
    Offline = 4096,
    NotContentIndexed = 8192,
    Encrypted = 16384,
};
KELVANE_FLAGS(FileAttributes);

/// A file that is not there, from the operations that say they report it so.
struct FileNotFoundException : IoError {
    FileNotFoundException(const std::string& message, std::string fileName)
        : IoError(message), fileName(std::move(fileName)) {}
    std::string fileName;
};

/// Whole-file and stream operations on typed paths. Failures of the file system throw `IoError`.
struct File {
    /// These three throw `FileNotFoundException` for a file that is not there.
    static void SetAttributes(const SystemPath& path, FileAttributes attributes);
    static FileAttributes GetAttributes(const SystemPath& path);
    static void Copy(const SystemPath& source, const SystemPath& destination, bool overwrite);

    static std::unique_ptr<std::istream> OpenRead(const SystemPath& path);
    /// Opens or creates the file, at its start; what is there is not cut.
    static std::unique_ptr<std::iostream> OpenWrite(const SystemPath& path);
    static std::vector<std::uint8_t> ReadAllBytes(const SystemPath& path);
    /// UTF-8, unless a byte-order mark says UTF-16 or UTF-32; the mark is dropped.
    static std::string ReadAllText(const SystemPath& path);
    static void WriteAllBytes(const SystemPath& path, std::span<const std::uint8_t> bytes);
    static void WriteAllText(const SystemPath& path, std::string_view text);
    static void AppendAllText(const SystemPath& path, std::string_view text);
    static std::unique_ptr<std::ostream> AppendText(const SystemPath& path);
    static std::unique_ptr<std::ostream> CreateText(const SystemPath& path);
    static bool Exists(const SystemPath& path);
    /// Nothing when the file is not there.
    static void Delete(const SystemPath& path);
    /// Refuses a destination that exists.
    static void Move(const SystemPath& source, const SystemPath& destination);
    /// Puts the source in place of the destination in one step, keeping the old destination under `backup` when
    /// given. The destination must exist.
    static void Replace(const SystemPath& source, const SystemPath& destination, const SystemPath* backup = nullptr);
};

struct Directory {
    /// Numbered as stored files know them: 0 searches the whole tree.
    enum class SearchOption : std::int32_t { AllDirectories = 0, TopDirectoryOnly = 1 };

    static void EnsureExists(const SystemPath& path);
    static bool Exists(const SystemPath& path);
    static void CreateDirectory(const SystemPath& path);
    /// Only an empty directory.
    static void Delete(const SystemPath& path);
    static void Delete(const SystemPath& path, bool recursive);
    /// `searchPattern` uses `*` and `?`.
    static std::vector<SystemPath> GetDirectories(const SystemPath& path, std::string_view searchPattern = "*",
                                                  SearchOption option = SearchOption::TopDirectoryOnly);
    static std::vector<SystemPath> GetFiles(const SystemPath& path, std::string_view searchPattern = "*",
                                            SearchOption option = SearchOption::TopDirectoryOnly);
    static std::vector<SystemPath> CreatePathsFromStrings(std::span<const std::string> strings);
    /// True for the whole tree; throws `InvalidOperationError` for any other value.
    static bool ConvertSearchOption(SearchOption option);
};

class DirectoryInfo {
public:
    explicit DirectoryInfo(SystemPath path) : path(std::move(path)) {}
    FileAttributes Attributes() const { return File::GetAttributes(path); }
    void SetAttributes(FileAttributes attributes) const { File::SetAttributes(path, attributes); }
    bool Exists() const { return Directory::Exists(path); }

private:
    SystemPath path;
};

}  // namespace Kelvane::Io
