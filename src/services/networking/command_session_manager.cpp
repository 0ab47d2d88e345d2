/*
 * Sends a session's messages in a fixed order: the timing starts when an operation is given, a
 * message that is a command runs, and the sender takes it from there. The operation's callbacks
 * end the timing once the exchange completes or fails. The manager's part records each session
 * under its class, which is also the key that unregistering looks up.
 */
#include "services/networking/command_session_manager.h"

namespace Kelvane::Networking {

void SessionResponseOperation::Begin(const ISessionMessage& message) {
    timing = PerformanceCounterHelper::BeginTiming("SessionCommand(" + NameOf(typeid(message)) + ")");
}

void SessionResponseOperation::EndTiming() {
    // The field is emptied as the handle is passed on, so a second call cannot end the same timing
    // twice.
    PerformanceCounterHelper::EndTiming(std::exchange(timing, nullptr));
}

void SessionResponseOperation::OnComplete(const ISessionMessage& message, const ITransportResponse& transport) {
    completeAction(message, transport);
    EndTiming();
}

void SessionResponseOperation::OnResponse(const ISessionMessage& message, const ITransportResponse& transport,
                                          const ReplyPointer& reply) {
    responseAction(message, transport, reply);
    // A response completes the exchange too: the response action runs first, then the complete
    // action, and the timing covers both.
    OnComplete(message, transport);
}

bool SessionResponseOperation::OnError(const ISessionMessage& message, const ITransportResponse& transport) {
    EndTiming();
    bool handled = false;
    // Copied, so that a handler may add or remove others.
    const std::vector<ErrorHandler> handlers = errorHandler;
    for (const ErrorHandler& handler : handlers) {
        if (handler) handled = handler(message, transport);
    }
    return handled;
}

using CommandSession = CommandSessionManager::CommandSession;

void CommandSession::ProcessCommand(const MessagePointer& message) {
    // A null message casts to null as well, so it skips `Process` just as a plain message does.
    if (auto* command = dynamic_cast<Command*>(message.get())) command->Process();
}

ISessionSender& CommandSession::RequireSender() const {
    if (!sender) throw NullReferenceError("The session has no sender");
    return *sender;
}

void CommandSession::SendMessage(const MessagePointer& message) {
    ProcessCommand(message);
    RequireSender().SendMessage(message);
}

void CommandSession::SendMessage(const MessagePointer& message, SessionResponseOperation& operation) {
    // `Begin` reads the message's dynamic class and needs an object, so a null message goes on
    // untimed.
    if (message) operation.Begin(*message);
    ProcessCommand(message);
    RequireSender().SendMessage(message, operation);
}

void CommandSession::SendMessageReceiveResponse(const MessagePointer& message, SessionResponseOperation& operation,
                                                ISessionSender::ReplyFactory makeReply) {
    if (message) operation.Begin(*message);
    ProcessCommand(message);
    RequireSender().SendMessageReceiveResponse(message, operation, std::move(makeReply));
}

void CommandSessionManager::OnWake() {
    Manager::OnWake();
    sessionMap.Clear();
}

void CommandSessionManager::StoreSession(std::type_index type, StoredSession stored, CommandSession& session) {
    sessionMap.Add(type, std::move(stored));
    PersistManagedObject(session);
}

void CommandSessionManager::Unregister(std::type_index type) {
    if (!sessionMap.Remove(type)) throw InvalidOperationError("Cannot unregister session - not registered");
}

}  // namespace Kelvane::Networking
