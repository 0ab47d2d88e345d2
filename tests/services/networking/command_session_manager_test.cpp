/*
 * Checks how the manager keeps sessions and how a session passes messages on to its sender.
 * RecordingSender stands at the end of the path: it notes plain messages in the shared log and
 * answers a request for a reply at once through the operation. A command writes to the same log
 * when it is processed, so the order of entries shows what ran first. PlainSession is acquired by
 * its class alone, FullSession through two interface pointers.
 */
#include "services/networking/command_session_manager.h"

#include "services/services_test.h"

namespace Kelvane::Testing {
namespace {

using namespace Networking;
using CommandSession = CommandSessionManager::CommandSession;

// Shared by the commands and the sender, neither of which knows the fixture. The fixture's
// constructor clears it so that entries from an earlier test do not leak in.
std::vector<std::string> log;

struct Ping final : ISessionMessage {};
struct Pong final : ISessionMessageResponse {
    int value = 0;
};
struct Transport final : ITransportResponse {
    int StatusCodeValue() const override { return 200; }
    std::optional<std::string> ErrorCode() const override { return std::nullopt; }
};

/// Notes each message, and answers a typed send with a reply it makes itself.
struct RecordingSender final : ISessionSender {
    // typeid of the dereferenced message gives its dynamic type, so the log names Hello or Ping
    // and not the interface.
    void SendMessage(const MessagePointer& message) override { log.push_back("sent " + NameOf(typeid(*message))); }
    void SendMessage(const MessagePointer& message, SessionResponseOperation& operation) override {
        log.push_back("sent with operation");
        // The Transport is a temporary that ends with this statement, so a handler may read it
        // during the call but must not keep a reference to it.
        operation.OnComplete(*message, Transport());
    }
    void SendMessageReceiveResponse(const MessagePointer& message, SessionResponseOperation& operation,
                                    ReplyFactory makeReply) override {
        ReplyPointer reply = makeReply();
        // The cast is unchecked, so the factory passed in has to make a Pong. Nothing is logged
        // here; the value 7 is what the listener looks for.
        static_cast<Pong&>(*reply).value = 7;
        operation.OnResponse(*message, Transport(), reply);
    }
};

class PlainSession final : public CommandSession {
public:
    struct Hello final : Command {
        void Process() override { log.push_back(Session() ? "processed in session" : "processed alone"); }
    };
};

class FullSession final : public CommandSession,
                          public CommandSessionManager::IApplicationCommandSession,
                          public CommandSessionManager::ISessionAccessor {
public:
    void Close() override {}
    // The qualified call goes straight to the base's version. Without the qualifier this would
    // call itself without end.
    void SendMessage(const MessagePointer& message) override { CommandSession::SendMessage(message); }
    void SendMessage(const MessagePointer& message, SessionResponseOperation& operation) override {
        CommandSession::SendMessage(message, operation);
    }
    // Declaring this name here hides the interface's other overloads of it, which the using
    // declaration below brings back.
    void SendMessageReceiveResponse(const MessagePointer& message, SessionResponseOperation& operation,
                                    ReplyFactory makeReply) override {
        CommandSession::SendMessageReceiveResponse(message, operation, std::move(makeReply));
    }
    using ISessionSender::SendMessageReceiveResponse;
};

class CommandSessionManagerTest : public ServicesTest {
protected:
    CommandSessionManagerTest() { log.clear(); }
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
};

TEST_F(CommandSessionManagerTest, ASessionIsKeptPerClassUntilUnregistered) {
    auto& manager = StartWith<CommandSessionManager>();
    auto first = manager.AcquireSession<PlainSession>(sender);
    // The class already has a session, so the null sender is not needed and does not replace the
    // first one.
    EXPECT_EQ(manager.AcquireSession<PlainSession>(nullptr), first);
    EXPECT_EQ(first->Sender(), sender.get());
    EXPECT_EQ(manager.ManagedCount(), 1);

    CommandSessionManager::IApplicationCommandSession* session = nullptr;
    CommandSessionManager::ISessionAccessor* game = nullptr;
    // Here a new session would have to be built, and that needs a sender.
    EXPECT_THROW(manager.AcquireSession<FullSession>(nullptr, session, game), NullReferenceError);
    manager.AcquireSession<FullSession>(sender, session, game);
    ASSERT_NE(session, nullptr);
    // The two pointers address different base parts of one object, so both are cast to the full
    // class before they are compared.
    EXPECT_EQ(dynamic_cast<FullSession*>(game), dynamic_cast<FullSession*>(session));
    // Stored through its interfaces, it has no command session for the first form.
    EXPECT_EQ(manager.AcquireSession<FullSession>(sender), nullptr);

    manager.UnregisterSession(*game);
    // Unregistering through one interface forgets the whole session, so the other interface finds
    // nothing left to unregister.
    EXPECT_THROW(manager.UnregisterSession(*session), InvalidOperationError);
    CommandSessionManager::IApplicationCommandSession* again = nullptr;
    manager.AcquireSession<FullSession>(sender, again, game);
    // The first session is still alive, so the new one cannot have taken over its address, and
    // different pointers do mean different sessions.
    EXPECT_NE(again, session);
    EXPECT_EQ(manager.ManagedCount(), 3);  // Unregistering forgets; the manager still owns the first.
}

TEST_F(CommandSessionManagerTest, ACommandRunsHereBeforeTheSenderSeesIt) {
    auto& manager = StartWith<CommandSessionManager>();
    auto session = manager.AcquireSession<PlainSession>(sender);
    // CreateCommand ties the command to this session, which is why Process finds one and logs
    // "processed in session".
    session->SendMessage(session->CreateCommand<PlainSession::Hello>());
    session->SendMessage(std::make_shared<Ping>());
    SessionResponseOperation operation;
    std::vector<int> replies;
    Connection heard =
        operation.responseAction.Add([&](const ISessionMessage&, const ITransportResponse&, const ReplyPointer& reply) {
            replies.push_back(static_cast<const Pong&>(*reply).value);
        });
    int completed = 0;
    Connection done =
        operation.completeAction.Add([&](const ISessionMessage&, const ITransportResponse&) { ++completed; });
    session->SendMessageReceiveResponse(std::make_shared<Ping>(), operation, [] { return std::make_shared<Pong>(); });
    // The request for a reply adds no entry of its own, so three entries remain: two for the
    // command, first processed and then sent, and one for the plain Ping.
    EXPECT_THAT(log,
                testing::ElementsAre("processed in session", testing::HasSubstr("Hello"), testing::HasSubstr("Ping")));
    EXPECT_EQ(replies, std::vector<int>{7});
    // The sender calls just OnResponse, so that one report raises the response event and the
    // completion event.
    EXPECT_EQ(completed, 1);
}

TEST_F(CommandSessionManagerTest, AnErrorIsHandledOnlyWhenTheLastHandlerSaysSo) {
    SessionResponseOperation operation;
    const Ping ping;
    EXPECT_FALSE(operation.OnError(ping, Transport()));
    operation.errorHandler.push_back([](const ISessionMessage&, const ITransportResponse&) { return true; });
    // The answers are now true, then false. The last one decides, so the error counts as
    // unhandled; once this handler is removed, the true one is last and the result turns.
    operation.errorHandler.push_back([](const ISessionMessage&, const ITransportResponse&) { return false; });
    EXPECT_FALSE(operation.OnError(ping, Transport()));
    operation.errorHandler.pop_back();
    EXPECT_TRUE(operation.OnError(ping, Transport()));
}

}  // namespace
}  // namespace Kelvane::Testing
