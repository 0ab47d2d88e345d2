#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/helpers/text_helpers.h"
#include "framework/managed/managed_object.h"
#include "framework/manager.h"
#include "framework/notifications/notification.h"
#include "services/networking/rest_manager.h"

namespace Kelvane::Networking {

/// A message of a session.
class ISessionMessage {
public:
    virtual ~ISessionMessage() = default;
};

/// A typed reply to a message.
class ISessionMessageResponse {
public:
    virtual ~ISessionMessageResponse() = default;
};

using MessagePointer = std::shared_ptr<ISessionMessage>;
using ReplyPointer = std::shared_ptr<ISessionMessageResponse>;

/// The callbacks of one exchange of a message, timed from `Begin` to its completion or error.
class SessionResponseOperation {
public:
    using ErrorHandler = std::function<bool(const ISessionMessage&, const ITransportResponse&)>;

    void Begin(const ISessionMessage& message);
    void OnComplete(const ISessionMessage& message, const ITransportResponse& transport);
    void OnResponse(const ISessionMessage& message, const ITransportResponse& transport, const ReplyPointer& reply);
    /// Whether the error was handled: the last handler's answer, false without one.
    bool OnError(const ISessionMessage& message, const ITransportResponse& transport);

    Event<const ISessionMessage&, const ITransportResponse&> completeAction;
    Event<const ISessionMessage&, const ITransportResponse&, const ReplyPointer&> responseAction;
    std::vector<ErrorHandler> errorHandler;

private:
    void EndTiming();
    std::shared_ptr<IPerformanceCounterHandle> timing;
};

/// What carries a session's messages to the outside world. `SendMessageReceiveResponse` takes the reply's type as a
/// factory of empty replies, which the sender fills.
class ISessionSender {
public:
    using ReplyFactory = std::function<ReplyPointer()>;

    virtual ~ISessionSender() = default;
    virtual void SendMessage(const MessagePointer& message) = 0;
    virtual void SendMessage(const MessagePointer& message, SessionResponseOperation& operation) = 0;
    virtual void SendMessageReceiveResponse(const MessagePointer& message, SessionResponseOperation& operation,
                                            ReplyFactory makeReply) = 0;

    template <std::derived_from<ISessionMessageResponse> TResponse>
    void SendMessageReceiveResponse(const MessagePointer& message, SessionResponseOperation& operation) {
        SendMessageReceiveResponse(message, operation, [] { return std::make_shared<TResponse>(); });
    }
};

class ISession : public ISessionSender {
public:
    virtual void Close() = 0;
};

/// Keeps one session per session class, each sending through its sender and running a message that is a command
/// locally before it goes out. Sessions stay, persistent, until the manager shuts down; unregistering forgets one.
class CommandSessionManager final : public Manager {
public:
    static void Describe(TypeBuilder<CommandSessionManager>& type) { type.Base<Manager>(); }

    class CommandSession;

    /// The game's view of a session.
    class ISessionAccessor {
    public:
        virtual ~ISessionAccessor() = default;
    };

    class IApplicationCommandSession : public virtual ISession {};

    /// The base of every session class; a concrete one also implements `IApplicationCommandSession`, with `Close`,
    /// and `ISessionAccessor`.
    class CommandSession : public ManagedObject<CommandSessionManager>,
                           public std::enable_shared_from_this<CommandSession> {
    public:
        /// A message that runs here before it is sent.
        class Command : public ISessionMessage {
        public:
            virtual void Process() = 0;
            /// Null once the session has gone.
            std::shared_ptr<CommandSession> Session() const { return session.lock(); }

        private:
            friend class CommandSession;
            std::weak_ptr<CommandSession> session;
        };

        /// A command that names a REST resource; nothing reads these yet.
        class RestCommand : public Command {
        public:
            virtual std::string Resource() const = 0;
            virtual std::vector<std::pair<std::string, std::string>> Headers() const = 0;
            virtual std::vector<std::pair<std::string, std::string>> QueryParameters() const = 0;
            virtual RestClient::RequestMethod Method() const = 0;
        };

        /// Posted before and after an action of the session.
        struct ActionNotification : NotificationManagement::BaseNotification {
            enum class Mode { Invalid, Before, After };
            BOOST_DESCRIBE_NESTED_ENUM(Mode, Invalid, Before, After)
            Mode mode = Mode::Invalid;
        };

        ISessionSender* Sender() const { return sender.get(); }
        void SetSender(std::shared_ptr<ISessionSender> value) { sender = std::move(value); }

        template <std::derived_from<Command> TCommand>
        std::shared_ptr<TCommand> CreateCommand() {
            auto command = std::make_shared<TCommand>();
            static_cast<Command&>(*command).session = weak_from_this();
            return command;
        }

        /// Each runs a command's `Process` first, then hands the message to the sender.
        virtual void SendMessage(const MessagePointer& message);
        virtual void SendMessage(const MessagePointer& message, SessionResponseOperation& operation);
        virtual void SendMessageReceiveResponse(const MessagePointer& message, SessionResponseOperation& operation,
                                                ISessionSender::ReplyFactory makeReply);

    protected:
        /// Posts the notification before and after the action.
        template <std::derived_from<ActionNotification> TNotification>
        void InvokeAction(TNotification& notification, const std::function<void()>& action) {
            notification.mode = ActionNotification::Mode::Before;
            Manager().Trigger(notification);
            if (action) action();
            notification.mode = ActionNotification::Mode::After;
            Manager().Trigger(notification);
            notification.mode = ActionNotification::Mode::Invalid;
        }
        CommandSessionManager& Manager() const { return Require(GetManager()); }

    private:
        static void ProcessCommand(const MessagePointer& message);
        ISessionSender& RequireSender() const;

        std::shared_ptr<ISessionSender> sender;
    };

    /// A session as stored: by the first form of `AcquireSession` its command session alone, by the second its two
    /// interfaces alone.
    struct StoredSession {
        std::shared_ptr<CommandSession> commandSession;
        IApplicationCommandSession* session = nullptr;
        ISessionAccessor* gameSession = nullptr;
    };

    void OnWake() override;

    /// The session of that class, made and kept on first use. Throws `InvalidCastError` when the stored one is of
    /// another class, and gives null for one stored by the other form.
    template <std::derived_from<CommandSession> TSession>
    std::shared_ptr<TSession> AcquireSession(std::shared_ptr<ISessionSender> sender) {
        if (const StoredSession* stored = sessionMap.Find(typeid(TSession))) {
            if (!stored->commandSession) return nullptr;
            auto typed = std::dynamic_pointer_cast<TSession>(stored->commandSession);
            if (!typed) throw InvalidCastError("Specified cast is not valid.");
            return typed;
        }
        auto session = CreateSession<TSession>();
        StoreSession(typeid(TSession), {session, nullptr, nullptr}, *session);
        session->SetSender(std::move(sender));
        return session;
    }

    /// The same for a session class that is also its two interfaces, given through them. Throws `NullReferenceError`
    /// without a sender.
    template <class TSession>
    requires std::derived_from<TSession, CommandSession> && std::derived_from<TSession, IApplicationCommandSession> &&
        std::derived_from<TSession, ISessionAccessor>
    void AcquireSession(std::shared_ptr<ISessionSender> sender, IApplicationCommandSession*& session,
                        ISessionAccessor*& gameSession) {
        if (!sender) {
            throw NullReferenceError(
                "Session sender cannot be null, otherwise the session will not be able to talk to the outside world.");
        }
        if (const StoredSession* stored = sessionMap.Find(typeid(TSession))) {
            session = stored->session;
            gameSession = stored->gameSession;
            return;
        }
        auto made = CreateSession<TSession>();
        StoreSession(typeid(TSession), {nullptr, made.get(), made.get()}, *made);
        made->SetSender(std::move(sender));
        session = made.get();
        gameSession = made.get();
    }

    /// Throws `InvalidOperationError` when no session of the object's class is stored.
    void UnregisterSession(const ISessionAccessor& session) { Unregister(typeid(session)); }
    void UnregisterSession(const IApplicationCommandSession& session) { Unregister(typeid(session)); }

    std::size_t SessionCount() const { return sessionMap.size(); }

private:
    template <class TSession>
    std::shared_ptr<TSession> CreateSession() {
        if (sessionMap.Contains(typeid(TSession))) {
            throw InvalidOperationError("Session of type " + NameOf(typeid(TSession)) + " already exists");
        }
        return CreateManagedObject<CommandSessionManager, TSession>();
    }
    void StoreSession(std::type_index type, StoredSession stored, CommandSession& session);
    void Unregister(std::type_index type);

    OrderedMap<std::type_index, StoredSession> sessionMap;
};

}  // namespace Kelvane::Networking
