/*
 * Hands out cache files to one holder at a time and works out where downloaded files are stored. A
 * request either becomes the holder in the map and has its callback run at once, or joins the
 * queue of the present holder. Disposing of a holder passes the map entry and the rest of the
 * queue to the first waiter, whose callback then runs. Writes go through the file manager, and
 * their end callbacks do the disposing. The URL entries at the end are separate from this queue:
 * they build paths and move a finished download into place.
 */
#include "data/files/cache_manager.h"

#include "engine/content/content_node.h"
#include "engine/content/content_reader.h"

#include "data/helpers/email_helper.h"
#include "engine/core/text.h"
#include "engine/platform/md5.h"
#include "engine/scene/resources.h"
#include "framework/hierarchy/initialiser.h"

namespace Kelvane::Cache {

namespace fs = std::filesystem;

namespace {

// False for empty text, which is how an empty category or id comes to be refused.
bool IsAlphanumeric(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               (character >= '0' && character <= '9');
    });
}

}  // namespace

/// A wait for a held file, which `Cancel` gives up.
class CacheManager::GetPathHandle final : public IHandle {
public:
    explicit GetPathHandle(std::shared_ptr<FilePath> request) : request(std::move(request)) {}
    bool Cancel() override { return request->RemoveFromQueue(); }

private:
    std::shared_ptr<FilePath> request;
};

void CacheManager::OnRegister() {
    Manager::OnRegister();
    fileManager = &Require(GetInitialiser()).GetManager<Io::FileManager>();
}

void CacheManager::OnShutdown() {
    // Letting go removes or replaces map entries, so the loop that cancels runs over a copy and
    // not over the map itself.
    std::vector<std::shared_ptr<FilePath>> holders;
    for (const auto& [key, holder] : activeFilePathMap) holders.push_back(holder);
    for (const auto& holder : holders) holder->CancelWrite();
    Manager::OnShutdown();
}

std::string CacheManager::GetFilename(std::string_view url, std::string_view extension) {
    std::string ascii;
    for (std::string_view rest = url; !rest.empty();) {
        // Works by code point, not by byte, so "é" becomes one "?" although it takes two bytes in
        // UTF-8. Changing this would rename the files already cached for such URLs.
        const char32_t character = TakeCodePoint(rest);
        ascii += character < 0x80 ? static_cast<char>(character) : '?';
    }
    std::string name = ToUpperAscii(Md5Hex(ascii));
    if (!extension.empty()) name += "." + std::string(extension);
    return name;
}

SystemPath CacheManager::GetPath(std::string_view folder, std::string_view url, std::string_view extension) {
    return SystemPath::PersistentDataPath()
        .AppendRelativePath(std::string(folder))
        .AppendRelativePath(GetFilename(url, extension));
}

// Paths that differ only in ASCII case share one holder and one queue. Adding, finding and
// removing must all go through this key.
std::string CacheManager::Key(const SystemPath& path) {
    return ToLowerAscii(path.PathString());
}

std::shared_ptr<IHandle> CacheManager::GetPath(std::string_view folder, std::string_view url, PathCallback onComplete,
                                               std::string_view extension) {
    return GetPath(GetPath(folder, url, extension), std::move(onComplete));
}

std::shared_ptr<IHandle> CacheManager::GetPath(SystemPath path, PathCallback onComplete) {
    auto request = std::make_shared<FilePath>(*this, std::move(path), std::move(onComplete));
    const std::string key = Key(request->path);
    if (std::shared_ptr<FilePath>* holder = activeFilePathMap.Find(key)) {
        request->queueFilePath = *holder;
        (*holder)->queue.push_back(request);
        return std::make_shared<GetPathHandle>(std::move(request));
    }
    // Added before the callback runs, because the callback may dispose of the file at once. In the
    // other order the entry would be added after its removal, and later requests would wait behind
    // a finished holder.
    activeFilePathMap.Add(key, request);
    if (request->action) request->action(request);
    return nullptr;
}

void CacheManager::ExtractAssets(std::string_view folder, std::string_view assetPath) {
    Resources& resources = App().GetResources();
    for (std::string_view extension : {".txt", ".json", ".csv", ".xml", ".bytes"}) {
        for (const std::string& name : resources.List(assetPath, extension)) {
            const ResourceFile* file = resources.FindFile(name, extension);
            if (!file) continue;
            // Only the last segment is kept, so "texts/en/menu" with ".json" becomes "menu.json"
            // directly in the folder. Without a slash, npos + 1 wraps to 0 and the whole name
            // stays.
            const std::string fileName = name.substr(name.rfind('/') + 1) + std::string(extension);
            const SystemPath target =
                SystemPath::PersistentDataPath().AppendRelativePath(std::string(folder)).AppendRelativePath(fileName);
            // The callback may run later, when the file is held by another request, so it owns its
            // copy of the bytes. Both branches must let go, or the file would stay held.
            GetPath(target, [bytes = file->ReadAll()](std::shared_ptr<IFilePath> held) {
                if (held->Exists()) {
                    held->Dispose();
                } else {
                    held->WriteAndDispose(bytes, nullptr);
                }
            });
        }
    }
}

// FilePath -----------------------------------------------------------------------------------------------------------

bool CacheManager::FilePath::Exists() const {
    return Io::File::Exists(path);
}

// Passes the file on. If A holds it and B, C and D wait, B becomes the holder, C and D move to B's
// queue in the same order, and B's callback runs last.
void CacheManager::FilePath::Dispose() {
    if (disposed) throw InvalidOperationError("FilePath has already been disposed");
    disposed = true;
    // The map may own the last reference, so this keeps the object alive until the method returns.
    const std::shared_ptr<FilePath> self = shared_from_this();
    CacheManager* owner = manager.Get();
    if (!owner) return;
    const std::string key = Key(path);
    if (queue.empty()) {
        owner->activeFilePathMap.Remove(key);
        return;
    }
    std::shared_ptr<FilePath> next = queue.front();
    // Served: it waits in no queue any more, so that a late cancel of its wait answers false.
    next->queueFilePath.reset();
    for (std::size_t index = 1; index < queue.size(); ++index) {
        // A waiter cancels through its link to the holder, so the link must follow it to the new
        // queue.
        queue[index]->queueFilePath = next;
        next->queue.push_back(queue[index]);
    }
    queue.clear();
    // The map must name the new holder before its callback runs, since that callback may dispose
    // of the file or request it again.
    owner->activeFilePathMap.Set(key, next);
    if (next->action) next->action(next);
}

// The link to the holder is set only while the request waits, so a request that got the file at
// once also answers false.
bool CacheManager::FilePath::RemoveFromQueue() {
    const std::shared_ptr<FilePath> holder = queueFilePath.lock();
    if (!holder) return false;
    // By identity: the waiting requests of one file have equal paths.
    std::erase_if(holder->queue, [&](const std::shared_ptr<FilePath>& waiting) { return waiting.get() == this; });
    queueFilePath.reset();
    return true;
}

void CacheManager::FilePath::WriteAndDispose(std::string data, std::shared_ptr<IAsynchronousOperation> operation) {
    if (handle) throw InvalidOperationError("File is already being written");
    auto bundle = std::make_shared<DefaultAsynchronousOperation>();
    // Weak: the write's callbacks are held by the write, which this holds; the manager's map keeps this alive.
    auto letGo = [weak = weak_from_this()] {
        const std::shared_ptr<FilePath> self = weak.lock();
        if (!self) return;
        self->handle = nullptr;
        // The holder may have let go itself while the write was running, and a second Dispose
        // would throw out of the write's callback.
        if (!self->disposed) self->Dispose();
    };
    // All four outcomes let go first and then inform the caller, so the caller's operation can
    // request the same file without waiting behind this holder.
    bundle->completionAction.Add([letGo, operation] {
        letGo();
        if (operation) operation->OnComplete();
    });
    bundle->cancelAction.Add([letGo, operation] {
        letGo();
        if (operation) operation->OnCancel();
    });
    bundle->exceptionAction.Add([letGo, operation](std::exception_ptr exception) {
        letGo();
        if (operation) operation->OnException(exception);
    });
    bundle->failedAction.Add([letGo, operation](std::shared_ptr<IError> error) {
        letGo();
        if (operation) operation->OnFailed(error);
    });
    handle = Require(manager.Get()).fileManager->WriteFile(path, std::move(data), bundle, true);
}

// Letting go is left to the write's cancel callback. A holder that has started no write is
// therefore not released here.
void CacheManager::FilePath::CancelWrite() {
    Helper::HandleHelper::Cancel(handle);
}

void FilePathAsynchronousOperation::OnComplete() {
    if (dispose && filePath) filePath->Dispose();
    if (successAction) successAction();
}

// Dispose throws the second time, so the file must still be held at this point. For that reason
// such an operation must not be passed to WriteAndDispose of the same file, which lets go before
// it calls the operation.
void FilePathAsynchronousOperationFailure::Fail() {
    if (filePath) filePath->Dispose();
    if (failureAction) failureAction();
}

// CacheUrl -----------------------------------------------------------------------------------------------------------

CacheUrl::CacheUrl(std::string_view url) : CacheUrl(url, "Internal", GetId(url)) {}

bool CacheUrl::ReadContent(CacheUrl& cacheUrl, const ContentNode& node, ContentReader& content) {
    if (!node.IsMap()) {
        cacheUrl = CacheUrl(content.Read<std::string>(node));
        return true;
    }
    // A map without a URL gives an empty entry. With only one of category and id, the other takes
    // the default that the plain URL form uses.
    const ContentNode* url = node.Find("url");
    const std::string text = url ? content.Read<std::string>(*url) : std::string();
    const ContentNode* category = node.Find("category");
    const ContentNode* id = node.Find("id");
    cacheUrl = category || id ? CacheUrl(text, category ? content.Read<std::string>(*category) : "Internal",
                                         id ? content.Read<std::string>(*id) : GetId(text))
                              : CacheUrl(text);
    return true;
}

CacheUrl::CacheUrl(std::string_view url, std::string category, std::string id) {
    // Returns before the checks, so an empty URL is accepted whatever the category and id are, and
    // both stay blank.
    if (url.empty()) return;
    // The whole of each must match, so that neither can lead the path elsewhere.
    if (!IsAlphanumeric(category) || !IsAlphanumeric(id)) {
        throw ArgumentError("Parameters 'category' and 'id' must be alpha-numeric strings");
    }
    std::optional<Uri> parsed = Uri::Parse(url);
    if (!parsed || !parsed->IsAbsolute()) throw FormatError("Invalid URI: " + std::string(url));
    uri = std::move(parsed);
    this->category = std::move(category);
    this->id = std::move(id);
}

std::string CacheUrl::Extension() const {
    if (!uri) return {};
    const std::string_view urlPath = uri->Path();
    const std::string_view last = urlPath.substr(urlPath.rfind('/') + 1);
    const auto dot = last.rfind('.');
    if (dot == std::string_view::npos) return {};
    const std::string extension = UnescapeUrl(last.substr(dot + 1));
    // Checked after unescaping, so "mp4%2Fx" is seen as "mp4/x" and yields no extension. For
    // "b.tar.gz" only ".gz" remains.
    const bool safe = !extension.empty() && std::all_of(extension.begin(), extension.end(), [](char character) {
        return IsAlphanumeric(std::string_view(&character, 1)) || character == '-' || character == '_';
    });
    return safe ? "." + extension : std::string();
}

// Category "Videos", id "intro" and a URL ending in "a.mp4" give "Videos/intro.mp4", and the
// download adds ".dl" to that. An empty entry has a blank category and id, so this names no file
// for it.
fs::path CacheUrl::Path() const {
    fs::path path = App().DataFolder() / "Kelvane" / "CacheUrl" / category / id;
    path += Extension();
    return path;
}

fs::path CacheUrl::DownloadPath() const {
    fs::path path = Path();
    path += ".dl";
    return path;
}

std::string CacheUrl::FileUrl() const {
    return Helper::FilenameHelper::GetFileUrl(SystemPath(fs::absolute(Path())));
}

bool CacheUrl::Complete() const {
    // Taking an error code keeps the check from throwing; a failed check counts as absent.
    std::error_code ignored;
    return fs::exists(Path(), ignored);
}

bool CacheUrl::Incomplete() const {
    std::error_code ignored;
    return fs::exists(DownloadPath(), ignored);
}

bool CacheUrl::MarkComplete() const {
    std::error_code error;
    if (!fs::exists(DownloadPath(), error)) return true;
    // A move, which refuses to replace what is there.
    if (fs::exists(Path(), error) || error) return false;
    fs::rename(DownloadPath(), Path(), error);
    return !error;
}

bool CacheUrl::ClearIncomplete() const {
    std::error_code error;
    if (!fs::exists(DownloadPath(), error)) return true;
    // If the file has vanished since the check, remove reports no error and the result is still
    // true.
    fs::remove(DownloadPath(), error);
    return !error;
}

}  // namespace Kelvane::Cache
