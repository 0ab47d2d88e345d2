#include "framework/logging/debug_logging.h"

namespace Kelvane {

namespace {

std::mutex declaredLock;

std::vector<std::string>& Declared() {
    static std::vector<std::string> declared;
    return declared;
}

}  // namespace

void DebugLogging::LogTypeFlags::Set(LogType type, bool enabled) {
    switch (type) {
        case LogType::Error: error = enabled; break;
        case LogType::Assert: asset = enabled; break;
        case LogType::Warning: warning = enabled; break;
        case LogType::Log: log = enabled; break;
        case LogType::Exception: exception = enabled; break;
    }
}

bool DebugLogging::LogTypeFlags::Get(LogType type) const {
    switch (type) {
        case LogType::Error: return error;
        case LogType::Assert: return asset;
        case LogType::Warning: return warning;
        case LogType::Log: return log;
        case LogType::Exception: return exception;
    }
    return false;
}

DebugLogging::LogTypeFlags DebugLogging::LogTypeFlags::Add(const LogTypeFlags& other) const {
    LogTypeFlags sum;
    sum.log = log || other.log;
    sum.warning = warning || other.warning;
    sum.error = error || other.error;
    sum.asset = asset || other.asset;
    sum.exception = exception || other.exception;
    return sum;
}

DebugLogging::Handler::Handler(std::unordered_set<std::string> validCategorySet)
    : defaultHandler(Log::Handler()), categorySet(std::move(validCategorySet)) {}

void DebugLogging::Handler::EnableCategory(const std::string& category, LogTypeFlags flags, bool additive) {
    const std::lock_guard guard(lock);
    if (flags.Empty()) {
        enabledCategoryMap.erase(category);
        return;
    }
    if (additive) {
        if (const auto found = enabledCategoryMap.find(category); found != enabledCategoryMap.end()) {
            flags = flags.Add(found->second);
        }
    }
    enabledCategoryMap.insert_or_assign(category, flags);
}

void DebugLogging::Handler::EnableCategory(const std::string& category, LogType type, bool enabled) {
    LogTypeFlags flags;
    {
        const std::lock_guard guard(lock);
        if (const auto found = enabledCategoryMap.find(category); found != enabledCategoryMap.end()) {
            flags = found->second;
        }
    }
    flags.Set(type, enabled);
    EnableCategory(category, flags, false);
}

bool DebugLogging::Handler::CategoryEnabled(std::string_view category, LogType type) const {
    const std::string key(categorySet.contains(std::string(category)) ? category : uncategorised);
    const std::lock_guard guard(lock);
    const auto found = enabledCategoryMap.find(key);
    return found != enabledCategoryMap.end() && found->second.Get(type);
}

std::shared_ptr<ILogHandler> DebugLogging::Handler::Embed(std::shared_ptr<ILogHandler> handler) {
    const std::lock_guard guard(lock);
    return std::exchange(defaultHandler, std::move(handler));
}

void DebugLogging::Handler::LogMessage(LogType type, std::string_view tag, std::string_view message) {
    if (!CategoryEnabled(tag.empty() ? std::string_view(uncategorised) : tag, type)) return;
    std::shared_ptr<ILogHandler> next;
    {
        const std::lock_guard guard(lock);
        next = defaultHandler;
    }
    if (next) next->LogMessage(type, tag, message);
}

void DebugLogging::Handler::LogException(const std::exception& exception, std::string_view context) {
    std::shared_ptr<ILogHandler> next;
    {
        const std::lock_guard guard(lock);
        next = defaultHandler;
    }
    if (next) next->LogException(exception, context);
}

std::string DebugLogging::GetLogCategory(const std::type_info& type) {
    if (const TypeInfo* described = FindType(type)) return described->isGeneric ? uncategorised : described->fullName;
    const std::string name = FullNameOf(type);
    return name.find('<') != std::string::npos ? uncategorised : name;
}

void DebugLogging::DeclareCategory(std::string category) {
    if (category == uncategorised || category == internalCategory) {
        Log::Write(LogType::Error, internalCategory, "Cannot use " + category + " as a category name");
        return;
    }
    const std::lock_guard guard(declaredLock);
    auto& declared = Declared();
    if (std::find(declared.begin(), declared.end(), category) == declared.end())
        declared.push_back(std::move(category));
}

std::unordered_set<std::string> DebugLogging::Categories() {
    std::unordered_set<std::string> categories = {uncategorised, internalCategory};
    {
        const std::lock_guard guard(declaredLock);
        categories.insert(Declared().begin(), Declared().end());
    }
    const TypeInfo& marker = TypeOf<IDebugLogType>();
    for (const TypeInfo* type : RegisteredTypes()) {
        if (!type->isGeneric && type != &marker && type->IsA(marker)) categories.insert(type->fullName);
    }
    return categories;
}

DebugLogging::Handler& DebugLogging::RegisterHandler() {
    if (auto* installed = dynamic_cast<Handler*>(Log::Handler().get())) return *installed;
    const auto categories = Categories();
    auto handler = std::make_shared<Handler>(categories);
    handler->EnableCategory(internalCategory, LogTypeFlags(true), false);
    Log::SetHandler(handler);
    Log::Write(LogType::Log, internalCategory, "Registered handler");
    LogTypeFlags shown(true);
    shown.log = false;
    for (const std::string& category : categories) handler->EnableCategory(category, shown, false);
    handler->EnableCategory(uncategorised, LogType::Log, true);
    return *handler;
}

void DebugLogging::EnableCategory(const std::string& category, LogType type, bool enabled) {
    RegisterHandler().EnableCategory(category, type, enabled);
}

void DebugLogging::EnableCategorySet(const std::unordered_set<std::string>& categories, LogTypeFlags flags,
                                     bool additive) {
    Handler& handler = RegisterHandler();
    for (const std::string& category : categories) handler.EnableCategory(category, flags, additive);
}

std::shared_ptr<ILogHandler> DebugLogging::EmbedHandler(std::shared_ptr<ILogHandler> handler) {
    return RegisterHandler().Embed(std::move(handler));
}

}  // namespace Kelvane
