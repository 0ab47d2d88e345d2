/*
 * Reads, writes, copies, moves, lists and deletes files and directories named by typed paths, on
 * top of the standard library and a few Linux calls. Failures reported through an error code or
 * `errno` go through `ThrowIo`, which picks the exception type and puts the path into the message.
 * Streams are opened in binary mode and handed to the caller, who owns them. Whole-file reads
 * build on `OpenRead`, whole-file writes on `WriteWhole`, and both directory listings on `List`.
 * No state is kept between calls.
 */
#include "foundation/io/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/core/text.h"

namespace Kelvane::Io {

namespace fs = std::filesystem;

namespace {

// Missing files get the derived `FileNotFoundException`, so a handler for `IoError` catches both
// kinds. The comparison is with a portable condition, which lets codes from the system and the
// generic category match alike.
[[noreturn]] void ThrowIo(const std::string& what, const SystemPath& path, std::error_code error) {
    const std::string message = what + " '" + path.PathString() + "': " + error.message();
    if (error == std::errc::no_such_file_or_directory) throw FileNotFoundException(message, path.PathString());
    throw IoError(message);
}

// Reads `errno`, so it must come straight after the failed call, before anything else can
// overwrite the value.
[[noreturn]] void ThrowErrno(const std::string& what, const SystemPath& path) {
    ThrowIo(what, path, std::error_code(errno, std::generic_category()));
}

fs::path Native(const SystemPath& path) {
    return path.ToFilesystemPath();
}

template <class Stream>
std::unique_ptr<Stream> Opened(std::unique_ptr<Stream> stream, const SystemPath& path, const char* what) {
    // A stream that fails to open only sets its state and does not throw by default. The test here
    // turns that into an exception before the caller receives the stream.
    if (!*stream) ThrowErrno(what, path);
    return stream;
}

void AppendCodePoints(std::string& text, std::u32string_view points) {
    for (char32_t point : points) AppendCodePoint(text, point);
}

// Decodes the bytes behind the byte-order mark, two at a time. A single byte left at the end is
// ignored, and empty input gives empty text.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::u32string points;
    for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
        const auto a = static_cast<std::uint8_t>(bytes[index]), b = static_cast<std::uint8_t>(bytes[index + 1]);
        char32_t unit = bigEndian ? (a << 8 | b) : (b << 8 | a);
        // A high surrogate is joined with the next unit only when that one exists and is a low
        // surrogate. Otherwise it is kept as a unit of its own, and the next unit is read in its
        // turn.
        if (unit >= 0xD800 && unit < 0xDC00 && index + 3 < bytes.size()) {
            const auto c = static_cast<std::uint8_t>(bytes[index + 2]), d = static_cast<std::uint8_t>(bytes[index + 3]);
            const char32_t low = bigEndian ? (c << 8 | d) : (d << 8 | c);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each surrogate carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. The extra step of two, with the loop's own, passes over both
                // units.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                index += 2;
            }
        }
        points.push_back(unit);
    }
    std::string text;
    AppendCodePoints(text, points);
    return text;
}

std::string Utf32ToUtf8(std::string_view bytes, bool bigEndian) {
    std::u32string points;
    // Only whole groups of four are read; one to three bytes left at the end are ignored.
    for (std::size_t index = 0; index + 3 < bytes.size(); index += 4) {
        char32_t point = 0;
        for (std::size_t byte = 0; byte < 4; ++byte) {
            const auto value = static_cast<std::uint8_t>(bytes[index + byte]);
            // The shift places each byte by its order. Little-endian 00 F6 01 00 gives 0xF6 << 8 |
            // 0x01 << 16 = 0x1F600; in big-endian order the first byte is shifted by 24.
            point |= char32_t(value) << (bigEndian ? 8 * (3 - byte) : 8 * byte);
        }
        points.push_back(point);
    }
    std::string text;
    AppendCodePoints(text, points);
    return text;
}

void WriteWhole(const SystemPath& path, std::string_view bytes) {
    // Opening already cuts the old content, before the first new byte is written. `Replace` is the
    // way to swap content in one step.
    std::ofstream file(Native(path), std::ios::binary | std::ios::trunc);
    if (!file) ThrowErrno("Cannot write", path);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) ThrowErrno("Cannot write", path);
}

bool Matches(const fs::path& entry, std::string_view pattern) {
    // Only the last name is tested, not the folders above it. Without flags, `*` also matches
    // names with a leading dot, and sets such as `[ab]` work besides `*` and `?`. The copy
    // supplies the closing zero that the C function needs.
    return fnmatch(std::string(pattern).c_str(), entry.filename().c_str(), 0) == 0;
}

// Collects either the directories or everything else below `path`, which is not itself part of the
// result. A link to a directory is listed as a directory, but the recursive walk does not go into
// it.
std::vector<SystemPath> List(const SystemPath& path, std::string_view pattern, Directory::SearchOption option,
                             bool directories) {
    std::vector<std::string> found;
    const auto take = [&](const fs::directory_entry& entry) {
        if (entry.is_directory() == directories && Matches(entry.path(), pattern))
            found.push_back(entry.path().string());
    };
    std::error_code error;
    if (Directory::ConvertSearchOption(option)) {
        // The iterators report through `error` instead of throwing. The first failure ends the
        // walk, and the check behind the loops then throws, so a partial list is not returned.
        for (fs::recursive_directory_iterator walk(Native(path), error), end; !error && walk != end;
             walk.increment(error))
            take(*walk);
    } else {
        for (fs::directory_iterator walk(Native(path), error), end; !error && walk != end; walk.increment(error))
            take(*walk);
    }
    if (error) ThrowIo("Cannot list", path, error);
    // The file system gives entries in no fixed order; sorting the whole path texts makes the
    // result repeatable. The comparison is by bytes, so "B" comes before "a".
    std::sort(found.begin(), found.end());
    return Directory::CreatePathsFromStrings(found);
}

}  // namespace

// Only the `ReadOnly` bit has an effect, and its absence counts as well: it gives the owner write
// permission back. Mode 0644 becomes 0444 with the bit, and 0644 again without it.
void File::SetAttributes(const SystemPath& path, FileAttributes attributes) {
    std::error_code error;
    const auto writable = fs::perms::owner_write;
    fs::permissions(Native(path), writable,
                    HasFlag(attributes, FileAttributes::ReadOnly) ? fs::perm_options::remove : fs::perm_options::add,
                    error);
    if (error) ThrowIo("Cannot set the attributes of", path, error);
}

FileAttributes File::GetAttributes(const SystemPath& path) {
    std::error_code error;
    const fs::file_status status = fs::status(Native(path), error);
    // A "not found" status that comes without an error code is given one here, so that it too is
    // thrown as `FileNotFoundException`.
    if (error || status.type() == fs::file_type::not_found) {
        ThrowIo("Cannot read the attributes of", path,
                error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    }
    FileAttributes attributes = FileAttributes::None;
    // This looks at the owner's permission bit, not at whether the current process could write the
    // file.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        attributes = attributes | FileAttributes::ReadOnly;
    if (path.GetFilename().starts_with('.')) attributes = attributes | FileAttributes::Hidden;
    if (status.type() == fs::file_type::directory) attributes = attributes | FileAttributes::Directory;
    // `Normal` stands in for an empty set and is not combined with other bits. A writable
    // directory named ".git" gives 2 | 16 = 18.
    return attributes == FileAttributes::None ? FileAttributes::Normal : attributes;
}

void File::Copy(const SystemPath& source, const SystemPath& destination, bool overwrite) {
    std::error_code error;
    // Without `overwrite`, an existing destination makes the copy fail with an error.
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    fs::copy_file(Native(source), Native(destination), options, error);
    // The message names the source for a "not found" error and the destination for other failures,
    // such as a file that already exists there.
    if (error) ThrowIo("Cannot copy", error == std::errc::no_such_file_or_directory ? source : destination, error);
}

std::unique_ptr<std::istream> File::OpenRead(const SystemPath& path) {
    return Opened(std::make_unique<std::ifstream>(Native(path), std::ios::binary), path, "Cannot read");
}

std::unique_ptr<std::iostream> File::OpenWrite(const SystemPath& path) {
    // Made first when missing, since opening for update does not create.
    if (!Exists(path)) std::ofstream(Native(path), std::ios::binary | std::ios::app);
    // Opening for both reading and writing keeps the content, so a shorter text leaves the old
    // tail: "ab" written over "12345" gives "ab345". A failure to create the file just before also
    // ends here, because the file cannot be opened then.
    auto stream = std::make_unique<std::fstream>(Native(path), std::ios::binary | std::ios::in | std::ios::out);
    if (!*stream) ThrowErrno("Cannot write", path);
    return stream;
}

std::vector<std::uint8_t> File::ReadAllBytes(const SystemPath& path) {
    auto stream = OpenRead(path);
    // Stream-buffer iterators take the raw bytes, where formatted reading would skip blanks.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(*stream), {});
}

std::string File::ReadAllText(const SystemPath& path) {
    const auto bytes = ReadAllBytes(path);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A file shorter than the mark does not match, so empty and very short files fall through to
    // the last return.
    const auto starts = [&](std::initializer_list<unsigned char> mark) {
        return text.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    // The four-byte marks must be tested first: FF FE 00 00 begins with FF FE, the UTF-16 mark,
    // and would otherwise be decoded as UTF-16.
    if (starts({0xFF, 0xFE, 0, 0})) return Utf32ToUtf8(text.substr(4), false);
    if (starts({0, 0, 0xFE, 0xFF})) return Utf32ToUtf8(text.substr(4), true);
    if (starts({0xEF, 0xBB, 0xBF})) return std::string(text.substr(3));
    if (starts({0xFF, 0xFE})) return Utf16ToUtf8(text.substr(2), false);
    if (starts({0xFE, 0xFF})) return Utf16ToUtf8(text.substr(2), true);
    // Without a mark the bytes are returned unchanged; whether they are valid UTF-8 is not tested.
    return std::string(text);
}

void File::WriteAllBytes(const SystemPath& path, std::span<const std::uint8_t> bytes) {
    WriteWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void File::WriteAllText(const SystemPath& path, std::string_view text) {
    WriteWhole(path, text);
}

void File::AppendAllText(const SystemPath& path, std::string_view text) {
    auto stream = AppendText(path);
    *stream << text;
    if (!*stream) ThrowErrno("Cannot append to", path);
}

std::unique_ptr<std::ostream> File::AppendText(const SystemPath& path) {
    // Append mode creates a missing file and puts each write at the current end, even when another
    // writer has made the file longer meanwhile.
    return Opened(std::make_unique<std::ofstream>(Native(path), std::ios::binary | std::ios::app), path,
                  "Cannot append to");
}

std::unique_ptr<std::ostream> File::CreateText(const SystemPath& path) {
    return Opened(std::make_unique<std::ofstream>(Native(path), std::ios::binary | std::ios::trunc), path,
                  "Cannot create");
}

bool File::Exists(const SystemPath& path) {
    std::error_code error;
    // False for a directory, and also when the status cannot be read, since the error is dropped.
    // Links are followed.
    return fs::is_regular_file(Native(path), error);
}

void File::Delete(const SystemPath& path) {
    std::error_code error;
    fs::remove(Native(path), error);
    if (error && error != std::errc::no_such_file_or_directory) ThrowIo("Cannot delete", path, error);
}

// A rename does not copy, so both paths must lie on the same file system; otherwise this throws
// `IoError`.
void File::Move(const SystemPath& source, const SystemPath& destination) {
    // Refuses an existing destination in the same step as the move, so that nothing in between can be overwritten.
    if (renameat2(AT_FDCWD, source.PathString().c_str(), AT_FDCWD, destination.PathString().c_str(),
                  RENAME_NOREPLACE) == 0) {
        return;
    }
    // An existing destination gets a message naming both paths, because the system's text alone
    // would not tell which one is in the way.
    if (errno == EEXIST)
        throw IoError("Cannot move '" + source.PathString() + "': '" + destination.PathString() + "' exists");
    ThrowErrno("Cannot move", source);
}

void File::Replace(const SystemPath& source, const SystemPath& destination, const SystemPath* backup) {
    // Both files are checked before the backup is touched, so a missing one leaves an earlier
    // backup as it was.
    if (!Exists(destination)) {
        ThrowIo("Cannot replace", destination, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (!Exists(source))
        ThrowIo("Cannot replace with", source, std::make_error_code(std::errc::no_such_file_or_directory));
    if (backup) {
        // A second name for the old content; the rename below then swaps the new content in at once.
        Delete(*backup);
        // `link` refuses a name in use, hence the deletion before it. Should it fail, the
        // destination is still in place, but the earlier backup is gone.
        if (link(destination.PathString().c_str(), backup->PathString().c_str()) != 0)
            ThrowErrno("Cannot keep", destination);
    }
    // The rename takes over the destination's name atomically, and the source's name disappears.
    // If it fails, the destination keeps its old content, with the backup as a second name for it.
    if (std::rename(source.PathString().c_str(), destination.PathString().c_str()) != 0)
        ThrowErrno("Cannot replace", destination);
}

void Directory::EnsureExists(const SystemPath& path) {
    // `CreateDirectory` accepts a directory that is already there, so one made by another process
    // after this check causes no failure.
    if (!Exists(path)) CreateDirectory(path);
}

bool Directory::Exists(const SystemPath& path) {
    std::error_code error;
    return fs::is_directory(Native(path), error);
}

void Directory::CreateDirectory(const SystemPath& path) {
    std::error_code error;
    // Missing parents are made too. A plain file in the way gives an error.
    fs::create_directories(Native(path), error);
    if (error) ThrowIo("Cannot create the directory", path, error);
}

void Directory::Delete(const SystemPath& path) {
    std::error_code error;
    // `fs::remove` would delete a plain file as well, so anything but a directory is turned away
    // first, with the same error as a missing one. A directory that still has entries fails at the
    // removal.
    if (!fs::is_directory(Native(path), error)) {
        ThrowIo("Cannot delete the directory", path, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    fs::remove(Native(path), error);
    if (error) ThrowIo("Cannot delete the directory", path, error);
}

void Directory::Delete(const SystemPath& path, bool recursive) {
    if (!recursive) return Delete(path);
    std::error_code error;
    if (!fs::is_directory(Native(path), error)) {
        ThrowIo("Cannot delete the directory", path, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    // Links inside the tree are removed themselves, not what they point to. A failure part of the
    // way leaves the entries already deleted gone.
    fs::remove_all(Native(path), error);
    if (error) ThrowIo("Cannot delete the directory", path, error);
}

std::vector<SystemPath> Directory::GetDirectories(const SystemPath& path, std::string_view pattern,
                                                  SearchOption option) {
    return List(path, pattern, option, true);
}

std::vector<SystemPath> Directory::GetFiles(const SystemPath& path, std::string_view pattern, SearchOption option) {
    return List(path, pattern, option, false);
}

std::vector<SystemPath> Directory::CreatePathsFromStrings(std::span<const std::string> strings) {
    std::vector<SystemPath> paths;
    paths.reserve(strings.size());
    // Order and duplicates are kept. The `SystemPath` constructor throws on an empty text, so a
    // single one fails the whole call.
    for (const std::string& text : strings) paths.emplace_back(text);
    return paths;
}

bool Directory::ConvertSearchOption(SearchOption option) {
    switch (option) {
        case SearchOption::AllDirectories: return true;
        case SearchOption::TopDirectoryOnly: return false;
    }
    // Reached only by a number outside the enumeration, for example one cast from stored data.
    throw InvalidOperationError("Unexpected search option");
}

}  // namespace Kelvane::Io
