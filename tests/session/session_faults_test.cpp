/*
 * Breaks the session's sockets on purpose and checks how it recovers. SocketFaults can limit or
 * fail sends and reads, and can fail connect, socket creation, notification or name lookup. The
 * fixture's fake server accepts every login and answers each coded request with one list holding a
 * 12000-letter Noise text, so the reply takes many reads. Each case checks what was raised, what
 * the application's log shows, and that the session ends inactive with no wait pending. It then
 * checks that a clean connect and request still succeed afterwards. HangGuard quits the loop so a
 * wait that never ends fails the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "messaging/session_errors.h"
#include "platform/socket_errors.h"
#include "session/session_fixture.h"
#include "support/socket_faults.h"

namespace px3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Expected after "10054: " or "10053: " for reset and abort, followed by At().
const std::string kAbortText =
    "Software caused connection abort.  The server terminated the connection. It is possible "
    "that the server has terminated.";

// Letters that compress poorly, so that the reply's frame is several reads long.
std::string Noise(size_t size) {
    std::string text(size, 'a');
    // A fixed seed gives the same text each run, so the expected data is repeatable.
    uint32_t seed = 12345;
    for (char& c : text) {
        // A linear congruential step; taking bits 16 and up, modulo 26, picks a letter from 'a' to
        // 'z'.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>('a' + (seed >> 16) % 26);
    }
    return text;
}

// The form of any other socket error. For example, code 10055 on "send" gives "Windows socket
// error: <text> (10055), on API 'send'".
std::string CallErrorText(int code, const char* api) {
    return "Windows socket error: " + SocketErrorText(code) + " (" + std::to_string(code) +
           "), on API '" + api + "'";
}

// Asks the loop to quit when it has not been dismissed within the given time, so that a wait that
// would never end fails the test instead of hanging it.
class HangGuard {
  public:
    // The thread starts in the initializer list and uses mutex_, ended_ and done_. These are
    // declared before thread_, so they exist before it runs.
    HangGuard(EventLoop& loop, std::chrono::seconds limit)
        : thread_([this, &loop, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              // The predicate guards against spurious wakeups; the wait gives false only when the
              // limit passes with done_ still false.
              if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
                  // The cross-thread quit is used because this runs on the guard's thread, not the
                  // loop's.
                  loop.QuitFromAnyThread();
              }
          }) {}
    ~HangGuard() {
        {
            // done_ is set under the lock, so the waiting thread cannot miss it between its check
            // and its wait.
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        // Joined before the mutex and condition variable are destroyed, since the thread still
        // uses them.
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

// A session as the tool sets it up (progress reported), whose server answers every coded request
// with one large list, and whose sockets the test may break.
class SessionFaultTest : public SessionTest {
  protected:
    SessionFaultTest() {
        session->ProgressBar = true;
        session->OnReadProgress = [](TClientSocket&, int32_t, int32_t) {};
        reply.FastAdd("Data", Variant(kData));
        // The first field of the request is sent back with the reply, so a request for 5200 gets
        // an answer tagged 5200.
        server->OnMessage = [this](FakeServer& s, const ReceivedMessage& message) {
            if (message.kind == mkLogin) {
                s.AcceptLogin(true);
            } else if (message.kind == mkCodedParamList) {
                s.SendMessage(mkCodedParamList, {message.Integer(0), reply.GetWireText(false), 1});
            }
        };
    }

    // Asks for list 5200 with no parameters. The server records this as the fields "5200", "",
    // "1".
    std::unique_ptr<TParamList> Request() {
        TParamList empty;
        return session->RequestCodedParamList(5200, &empty);
    }

    // Connects without faults and makes a request that must succeed, then closes again.
    void ExpectTheNextRequestToBehave() {
        // Clears the log and errors from the failing case, so the checks see only this clean run.
        // Clearing again at the end gives the next case an empty log.
        log.clear();
        app.errors.clear();
        ASSERT_NO_FATAL_FAILURE(Connect());
        const std::unique_ptr<TParamList> list = Request();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Items(0).AsString(), kData);
        EXPECT_TRUE(app.errors.empty());
        session->SetActive(false);
        log.clear();
    }

    std::string At() const { return " at 127.0.0.1 on Port:" + std::to_string(server->Port()); }

    // kData is built before reply, whose constructor-body FastAdd copies it.
    const std::string kData = Noise(12000);
    TParamList reply;
    // Declared last, so it is destroyed first, before the loop it may quit, and it limits the
    // whole test to 60 seconds.
    const HangGuard guard{loop, std::chrono::seconds(60)};
};

TEST_F(SessionFaultTest, ShortAndBlockedSendsAndReadsCarryTheLoginAndTheRequestWhole) {
    struct Case {
        const char* what;
        std::function<void(SocketFaults&)> arm;
    };
    const Case cases[] = {
        {"one-byte sends, every other one would block",
         [](SocketFaults& f) { f.LimitSends(1, true); }},
        {"one-byte reads, one per notification", [](SocketFaults& f) { f.LimitReads(1, true); }},
        {"one-byte sends and reads",
         [](SocketFaults& f) {
             f.LimitSends(1);
             f.LimitReads(1);
         }},
    };
    // SocketFaults lives for one iteration, so each case starts with only its own faults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SocketFaults faults;
        c.arm(faults);
        ASSERT_NO_FATAL_FAILURE(Connect());
        const std::unique_ptr<TParamList> list = Request();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Items(0).AsString(), kData);
        // The request reached the server whole despite the one-byte pieces.
        EXPECT_THAT(server->ReceivedOfKind(mkCodedParamList).back().fields,
                    ElementsAre("5200", "", "1"));
        // Over 100 calls shows that the traffic really went in tiny pieces.
        EXPECT_GT(faults.SendCalls() + faults.ReadCalls(), 100);
        EXPECT_TRUE(app.errors.empty());
        session->SetActive(false);
    }
}

TEST_F(SessionFaultTest, FaultsDuringARequestCloseTheSessionAndTheRequestGetsNone) {
    struct Case {
        const char* what;
        std::function<void(SocketFaults&)> arm;
        std::string message;
        bool raisedByTheRequest;  // else shown by the application's error display
    };
    // Read faults strike after 3000 bytes, in the middle of the reply. Their error reaches the
    // application's error display after the disconnect. Send faults must instead be raised by the
    // request itself as ESocketError.
    const Case cases[] = {
        {"reset in the middle of the reply", [](SocketFaults& f) { f.FailReadsAfter(3000); },
         "10054: " + kAbortText + At(), false},
        {"abort in the middle of the reply",
         [](SocketFaults& f) { f.FailReadsAfter(3000, kSocketConnectionAborted); },
         "10053: " + kAbortText + At(), false},
        {"other error in the middle of the reply",
         [](SocketFaults& f) { f.FailReadsAfter(3000, kSocketTimedOut); },
         CallErrorText(kSocketTimedOut, "recv"), false},
        {"reset in the middle of the request",
         [](SocketFaults& f) { f.FailSendsAfter(10, kSocketConnectionReset); },
         "10054: " + kAbortText + At(), true},
        {"other error while writing the request",
         [](SocketFaults& f) { f.FailSendsAfter(0, 10055); }, CallErrorText(10055, "send"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The braces end the faults before ExpectTheNextRequestToBehave, which must connect
            // without them.
            SocketFaults faults;
            ASSERT_NO_FATAL_FAILURE(Connect());
            log.clear();
            // Armed after Connect, so the login runs clean and only the request meets the fault.
            c.arm(faults);
            std::string raised;
            std::unique_ptr<TParamList> list;
            try {
                list = Request();
            } catch (const ESocketError& error) {
                raised = error.Message();
            }
            EXPECT_EQ(list, nullptr);
            // A raised error is not also shown, so the log holds only the disconnect.
            if (c.raisedByTheRequest) {
                EXPECT_EQ(raised, c.message);
                EXPECT_THAT(log, ElementsAre("disconnect"));
            } else {
                EXPECT_EQ(raised, "");
                EXPECT_THAT(log, ElementsAre("disconnect", "error: " + c.message));
            }
            EXPECT_FALSE(session->Active());
            // No wait may stay pending on the closed session.
            EXPECT_FALSE(session->SmartWait().Waiting());
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextRequestToBehave());
    }
}

TEST_F(SessionFaultTest, FaultsWhileOpeningAndLoggingInLeaveTheSessionClosed) {
    struct Case {
        const char* what;
        std::function<void(SocketFaults&)> arm;
        std::string raised;            // by setting Active
        std::vector<std::string> log;  // what the application saw
    };
    // Failures after connect log "connect" before "disconnect". A refused or unreachable connect
    // never logs "connect". A lookup, socket or notification failure is raised by SetActive, and a
    // failed socket creation logs nothing at all.
    const Case cases[] = {
        {"reset in the middle of the login reply",
         [](SocketFaults& f) { f.FailReadsAfter(5); },
         "",
         {"connect", "disconnect", "error: 10054: " + kAbortText + At()}},
        {"reset while writing the login",
         [](SocketFaults& f) { f.FailSendsAfter(3, kSocketConnectionReset); },
         "",
         {"connect", "disconnect", "error: 10054: " + kAbortText + At()}},
        {"refused connect",
         [](SocketFaults& f) { f.FailConnect(kSocketConnectionRefused); },
         "",
         {"disconnect", std::string("error: ") + expected::kConnectionRefused + At()}},
        {"unreachable host",
         [](SocketFaults& f) { f.FailConnect(kSocketHostUnreachable); },
         "",
         {"disconnect", std::string("error: ") + expected::kHostUnreachable + At()}},
        {"failed lookup",
         [this](SocketFaults&) {
             session->SetHost("localhost");
             // A static switch rather than one set on the faults object, so this lambda ignores
             // its argument.
             SocketFaults::lookupFails = true;
         },
         CallErrorText(kSocketAddressNotAvailable, "connect"),
         {"disconnect"}},
        {"no socket to be had",
         [](SocketFaults& f) { f.FailCreate(10024); },
         "Can't create new socket",
         {}},
        {"no notifications to be had",
         [](SocketFaults& f) { f.FailNotify(10022); },
         CallErrorText(10022, "connect"),
         {"disconnect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SocketFaults faults;
            // Armed before SetActive, so the faults strike while opening and logging in.
            c.arm(faults);
            std::string raised;
            try {
                session->SetActive(true);
            } catch (const ESocketError& error) {
                raised = error.Message();
            }
            EXPECT_EQ(raised, c.raised);
            // When nothing was raised, the error arrives later through the application, so the
            // loop runs until one comes.
            if (raised.empty()) {
                ASSERT_TRUE(RunUntil([&] { return !app.errors.empty(); }));
            }
            // Lets pending events finish before the log is compared.
            Settle();
            EXPECT_THAT(log, ElementsAreArray(c.log));
            EXPECT_FALSE(session->Active());
            EXPECT_FALSE(session->SmartWait().Waiting());
        }
        // The lookup case connects by the name it failed to look up.
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextRequestToBehave());
        // Clears the host set by the lookup case before the next case.
        session->SetHost("");
    }
}

// Where the error's report is taken over, no error ends the request: the closed connection must.
TEST_F(SessionFaultTest, ARequestEndsWhenItsConnectionFailsAndTheErrorIsNotRaised) {
    struct Case {
        const char* what;
        std::function<void()> takeOver;
        std::function<void(SocketFaults&)> arm;
        std::vector<std::string> log;
    };
    // Filled by the OnError handler. Cases run in order and share state: the first case's handler
    // stays for the second, and the third case's settings stay for the fourth.
    std::vector<std::pair<SocketOperation, int>> handled;
    // With the message-box handling, the reset error is shown as a message and logged with the
    // "message: " prefix.
    const std::string shown = "message: 10054: " + kAbortText + At();
    const Case cases[] = {
        {"handler, failed send",
         [&] {
             session->OnError = [&](TClientSocket&, SocketOperation o, int& code) {
                 handled.emplace_back(o, code);
             };
         },
         [](SocketFaults& f) { f.FailSendsAfter(0, kSocketConnectionReset); },
         {"disconnect"}},
        {"handler, failed read",
         [] {},
         [](SocketFaults& f) { f.FailReadsAfter(100, kSocketConnectionReset); },
         {"disconnect"}},
        {"message box, failed send",
         [&] {
             session->OnError = nullptr;
             session->SQLErrorHandling = seSocketErrorNoException;
         },
         [](SocketFaults& f) { f.FailSendsAfter(0, kSocketConnectionReset); },
         {"disconnect", shown}},
        {"message box, failed read",
         [] {},
         [](SocketFaults& f) { f.FailReadsAfter(100, kSocketConnectionReset); },
         {"disconnect", shown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.takeOver();
        {
            SocketFaults faults;
            ASSERT_NO_FATAL_FAILURE(Connect());
            log.clear();
            c.arm(faults);
            // A 10-second guard per case. If it fires it sets QuitRequested, which the check below
            // catches, so only the closed connection may end the request.
            const HangGuard caseGuard(loop, std::chrono::seconds(10));
            // The request ends with null and no exception.
            EXPECT_EQ(Request(), nullptr);
            EXPECT_FALSE(loop.QuitRequested());
            EXPECT_FALSE(session->Active());
            EXPECT_THAT(log, ElementsAreArray(c.log));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextRequestToBehave());
    }
    // Only the two handler cases reach OnError: one write and one read, both with reset.
    EXPECT_EQ(handled, (std::vector<std::pair<SocketOperation, int>>{
                           {SocketOperation::kWrite, kSocketConnectionReset},
                           {SocketOperation::kRead, kSocketConnectionReset}}));
}

}  // namespace
}  // namespace px3::testing
