#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/files/file_manager.h"
#include "engine/platform/uri.h"

namespace Kelvane::Cache {

using Io::SystemPath;

/// Exclusive, queued access to cache files under the persistent "Data" folder, named by the MD5 of their URL. Who
/// asks for a file that nobody holds gets it at once; otherwise when those before have let go, in the order asked.
/// The holder reads the file, or writes it through the file manager and lets go when the write has ended. Letting go
/// is explicit, and only once. Main thread only.
class CacheManager final : public Manager {
public:
    static void Describe(TypeBuilder<CacheManager>& type) { type.Base<Manager>(); }

    /// A held cache file.
    class IFilePath {
    public:
        virtual ~IFilePath() = default;
        virtual bool Exists() const = 0;
        virtual const SystemPath& Path() const = 0;
        /// Writes the file, then lets go of it, whatever the outcome; throws `InvalidOperationError` when a write has
        /// already started.
        virtual void WriteAndDispose(std::string data, std::shared_ptr<IAsynchronousOperation> operation) = 0;
        /// Lets go of the file; a second time throws `InvalidOperationError`.
        virtual void Dispose() = 0;
    };
    class FilePath;
    /// Gets the held file, which it may keep until it has let go.
    using PathCallback = std::function<void(std::shared_ptr<IFilePath>)>;

    void OnRegister() override;
    /// Cancels the writes of the files held now, which lets go of them.
    void OnShutdown() override;

    /// The MD5 of the URL, its characters beyond ASCII taken as "?", in 32 upper-case digits; then "." and the
    /// extension, when there is one.
    static std::string GetFilename(std::string_view url, std::string_view extension = {});
    /// The persistent "Data" folder, made if absent, then the folder and the file name.
    static SystemPath GetPath(std::string_view folder, std::string_view url, std::string_view extension = {});

    /// Calls `onComplete` with the file before returning, and returns null, when nobody holds it; otherwise returns
    /// a handle whose `Cancel` gives up the wait.
    std::shared_ptr<IHandle> GetPath(std::string_view folder, std::string_view url, PathCallback onComplete,
                                     std::string_view extension = {});
    std::shared_ptr<IHandle> GetPath(SystemPath path, PathCallback onComplete);
    /// Copies the text files of the content under `assetPath` into the folder, those that are not there yet.
    void ExtractAssets(std::string_view folder, std::string_view assetPath);

    /// How many files are held now.
    int HeldCount() const { return static_cast<int>(activeFilePathMap.size()); }

private:
    friend class FilePath;
    class GetPathHandle;

    static std::string Key(const SystemPath& path);

    Ref<Io::FileManager> fileManager;
    /// The holder of each held file, by its path in lower case.
    OrderedMap<std::string, std::shared_ptr<FilePath>> activeFilePathMap;
};

class CacheManager::FilePath final : public IFilePath, public std::enable_shared_from_this<FilePath> {
public:
    FilePath(CacheManager& manager, SystemPath path, PathCallback action)
        : path(std::move(path)), manager(&manager), action(std::move(action)) {}

    bool Exists() const override;
    const SystemPath& Path() const override { return path; }
    void WriteAndDispose(std::string data, std::shared_ptr<IAsynchronousOperation> operation) override;
    void Dispose() override;
    /// Cancels the write, which then lets go of the file.
    void CancelWrite();
    /// For a request that waits: gives up the wait. False once it has been served, or given up.
    bool RemoveFromQueue();

private:
    friend class CacheManager;

    SystemPath path;
    Ref<CacheManager> manager;
    PathCallback action;
    std::shared_ptr<IHandle> handle;
    bool disposed = false;
    std::vector<std::shared_ptr<FilePath>> queue;
    /// While it waits: the holder in whose queue.
    std::weak_ptr<FilePath> queueFilePath;
};

/// Failure callbacks that let go of a held file: on failure, exception or cancel it is let go of, then the failure
/// action runs.
class FilePathAsynchronousOperationFailure : public virtual IAsynchronousOperationFailure {
public:
    FilePathAsynchronousOperationFailure(std::shared_ptr<CacheManager::IFilePath> disposeFilePath,
                                         std::function<void()> onFailure)
        : filePath(std::move(disposeFilePath)), failureAction(std::move(onFailure)) {}

    void OnFailed(std::shared_ptr<IError>) override { Fail(); }
    void OnException(std::exception_ptr) override { Fail(); }
    void OnCancel() override { Fail(); }

protected:
    void Fail();

    std::shared_ptr<CacheManager::IFilePath> filePath;
    std::function<void()> failureAction;
};

/// The same, letting go of the file on success too when asked, before the success action.
class FilePathAsynchronousOperation final : public FilePathAsynchronousOperationFailure, public IAsynchronousOperation {
public:
    FilePathAsynchronousOperation(std::shared_ptr<CacheManager::IFilePath> disposeFilePath,
                                  std::function<void()> onSuccess, std::function<void()> onFailure,
                                  bool disposeOnSuccess = true)
        : FilePathAsynchronousOperationFailure(std::move(disposeFilePath), std::move(onFailure)),
          successAction(std::move(onSuccess)),
          dispose(disposeOnSuccess) {}

    void OnComplete() override;

private:
    std::function<void()> successAction;
    bool dispose;
};

/// The same for work with a result, which the success action receives.
template <class T>
class FilePathAsynchronousOperationOf final : public FilePathAsynchronousOperationFailure,
                                              public IAsynchronousOperationOf<T> {
public:
    FilePathAsynchronousOperationOf(std::shared_ptr<CacheManager::IFilePath> disposeFilePath,
                                    std::function<void(T)> onSuccess, std::function<void()> onFailure,
                                    bool disposeOnSuccess = true)
        : FilePathAsynchronousOperationFailure(std::move(disposeFilePath), std::move(onFailure)),
          successAction(std::move(onSuccess)),
          dispose(disposeOnSuccess) {}

    void OnComplete(T result) override {
        if (dispose && filePath) filePath->Dispose();
        if (successAction) successAction(std::move(result));
    }

private:
    std::function<void(T)> successAction;
    bool dispose;
};

/// One downloadable file of the downloaded-file cache: "Kelvane/CacheUrl/category/id" in the persistent data folder,
/// with the extension of the URL's path, and ".dl" after that while it downloads.
class CacheUrl {
public:
    /// An empty entry.
    CacheUrl() = default;
    /// Category "Internal", named by the URL's MD5.
    explicit CacheUrl(std::string_view url);
    /// An empty URL gives an empty entry. Otherwise the category and id must be letters and digits only
    /// (`ArgumentError`), and the URL absolute (`FormatError`).
    CacheUrl(std::string_view url, std::string category, std::string id);

    /// In content, its URL, `https://example.com/a.mp4`, or `{ url: ..., category: Videos, id: intro }`.
    static void Describe(TypeBuilder<CacheUrl>& type) { type.Reads(&CacheUrl::ReadContent); }

    static std::string GetId(std::string_view url) { return CacheManager::GetFilename(url); }
    static bool Valid(const CacheUrl* cacheUrl) { return cacheUrl && !cacheUrl->Empty(); }

    bool Empty() const { return !uri; }
    std::string Url() const { return uri ? uri->Text() : std::string(); }
    /// With its dot, or empty. Only letters, digits, "-" and "_" count, so that a URL cannot lead the path elsewhere.
    std::string Extension() const;
    std::filesystem::path Path() const;
    std::filesystem::path DownloadPath() const;
    std::string FileUrl() const;
    bool Complete() const;
    bool Incomplete() const;
    /// Moves the download onto `Path`; true also when there is nothing to move. Never throws.
    bool MarkComplete() const;
    /// Deletes the download; true also when there is none. Never throws.
    bool ClearIncomplete() const;

    const std::string& Category() const { return category; }
    const std::string& Id() const { return id; }

    bool operator==(const CacheUrl& other) const {
        return Url() == other.Url() && category == other.category && id == other.id;
    }

private:
    static bool ReadContent(CacheUrl& cacheUrl, const ContentNode& node, ContentReader& content);

    std::optional<Uri> uri;
    std::string category, id;
};

}  // namespace Kelvane::Cache
