/*
 * Runs real loopback TCP connections through the event loop to check socket notices, states and
 * I/O results. Each test listens on a system-chosen loopback port; the client socket and the
 * accepted peer socket each report to an End, which logs every notice and drains its socket on
 * read-ready. Notices arrive only while the loop runs, so tests drive it with RunUntil or
 * PumpTargetUntil and then inspect the logs, the received bytes and the socket states. WriteAll
 * handles writes that would block by waiting for a fresh write-ready.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/loop_test_support.h"
#include "platform/socket_errors.h"
#include "platform/tcp_socket.h"
#include "support/socket_faults.h"

namespace px3 {
namespace {

using testing::ReadAvailable;
using testing::RunUntil;

// One end of a connection that reads whatever arrives and records what it is told.
struct End {
    void OnNotice(const SocketNotice& notice) {
        notices.push_back(notice);
        if (notice.event == SocketEvent::kReadReady) {
            // Draining on every read-ready keeps received current, so tests can wait on its size.
            received += ReadAvailable(*socket);
        }
    }
    bool Saw(SocketEvent event) const { return Count(event) > 0; }
    int Count(SocketEvent event) const {
        return static_cast<int>(std::count_if(notices.begin(), notices.end(),
                                              [&](const auto& n) { return n.event == event; }));
    }

    TcpSocket* socket = nullptr;
    std::vector<SocketNotice> notices;
    std::string received;
};

class SocketTcpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client.socket = &client_socket;
        // Port 0 lets the system choose a free port, which Port then reports.
        ASSERT_EQ(listener.Listen(kLoopbackAddress, 0), 0);
        ASSERT_NE(listener.Port(), 0);
    }

    void Connect() {
        ASSERT_EQ(client_socket.Connect(kLoopbackAddress, listener.Port()), 0);
        AwaitConnection();
    }

    void AwaitConnection() {
        ASSERT_TRUE(RunUntil(loop, [&] { return client.Saw(SocketEvent::kConnected); }));
        // The client's connected notice and the listener's accept callback come through different
        // targets, so both are awaited before Accept.
        ASSERT_TRUE(RunUntil(loop, [&] { return accept_ready; }));
        peer_socket =
            listener.Accept(server_target, [&](const SocketNotice& n) { peer.OnNotice(n); });
        ASSERT_NE(peer_socket, nullptr);
        peer.socket = peer_socket.get();
    }

    // Writes all of data, waiting for write-ready whenever the system takes no more; returns
    // how many writes would have blocked.
    int WriteAll(End& end, const std::string& data) {
        int blocked = 0;
        std::size_t offset = 0;
        while (offset < data.size()) {
            const IoResult result = end.socket->Write(data.data() + offset, data.size() - offset);
            if (result.status == IoStatus::kOk) {
                offset += result.bytes;
            } else if (result.status == IoStatus::kWouldBlock) {
                ++blocked;
                // The count is taken before waiting, so only a write-ready that arrives after this
                // blocked write counts.
                const int seen = end.Count(SocketEvent::kWriteReady);
                if (!RunUntil(loop, [&] { return end.Count(SocketEvent::kWriteReady) > seen; })) {
                    ADD_FAILURE() << "no write-ready after a blocked write";
                    break;
                }
            } else {
                ADD_FAILURE() << "write failed with " << result.error;
                break;
            }
        }
        return blocked;
    }

    // Members are built in this order and destroyed in reverse, so the sockets and listener go
    // before the targets and the loop they use, and accept_ready exists before the listener whose
    // callback sets it.
    EventLoop loop;
    NotificationTarget server_target{loop};
    NotificationTarget client_target{loop};
    bool accept_ready = false;
    TcpListener listener{server_target, [this] { accept_ready = true; }};
    End client;
    End peer;
    TcpSocket client_socket{client_target, [this](const SocketNotice& n) { client.OnNotice(n); }};
    std::unique_ptr<TcpSocket> peer_socket;
};

TEST_F(SocketTcpTest, ConnectsThroughTheLoopAndCarriesDataBothWays) {
    ASSERT_EQ(client_socket.Connect(kLoopbackAddress, listener.Port()), 0);
    // Connect only starts the connection: it returns 0, the state is connecting, and no notice
    // exists until the loop runs.
    EXPECT_EQ(client_socket.State(), SocketState::kConnecting);
    EXPECT_TRUE(client.notices.empty());
    ASSERT_NO_FATAL_FAILURE(AwaitConnection());
    ASSERT_GE(client.notices.size(), 2u);
    EXPECT_EQ(client.notices[0].event, SocketEvent::kConnected);
    EXPECT_EQ(client.notices[1].event, SocketEvent::kWriteReady);
    EXPECT_EQ(client_socket.State(), SocketState::kConnected);

    const std::string request = "hello from the client";
    const IoResult written = client_socket.Write(request.data(), request.size());
    EXPECT_EQ(written.status, IoStatus::kOk);
    EXPECT_EQ(written.bytes, request.size());
    ASSERT_TRUE(RunUntil(loop, [&] { return peer.received.size() == request.size(); }));
    EXPECT_EQ(peer.received, request);

    std::string reply(100000, '\0');
    for (std::size_t i = 0; i < reply.size(); ++i) {
        reply[i] = static_cast<char>(i * 7 + i / 256);
    }
    // 100000 bytes may not fit in one write, so WriteAll absorbs any blocked write.
    WriteAll(peer, reply);
    ASSERT_TRUE(RunUntil(loop, [&] { return client.received.size() == reply.size(); }));
    EXPECT_EQ(client.received, reply);

    char byte;
    // With everything drained, a further read reports would-block.
    EXPECT_EQ(client_socket.Read(&byte, 1).status, IoStatus::kWouldBlock);
}

TEST_F(SocketTcpTest, ABlockedWriterIsToldWhenItCanGoOn) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Sized so that at least one write must block, which the check below expects.
    std::string data(16 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i % 251);
    }

    EXPECT_GT(WriteAll(client, data), 0);

    ASSERT_TRUE(RunUntil(loop, [&] { return peer.received.size() == data.size(); }));
    EXPECT_TRUE(peer.received == data);
}

TEST_F(SocketTcpTest, ThePeerSeesTheCloseAfterTheLastData) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    client_socket.Write("last words", 10);
    client_socket.Close();
    EXPECT_EQ(client_socket.State(), SocketState::kClosed);

    ASSERT_TRUE(RunUntil(loop, [&] { return peer.Saw(SocketEvent::kClosed); }));
    EXPECT_EQ(peer.received, "last words");
    EXPECT_EQ(peer.notices.back().event, SocketEvent::kClosed);
    // The closed notice comes last with error 0; the peer is then ended, not closed, and refuses
    // both reads and writes.
    EXPECT_EQ(peer.notices.back().error, 0);
    EXPECT_EQ(peer_socket->State(), SocketState::kEnded);
    char byte;
    EXPECT_EQ(peer_socket->Read(&byte, 1).status, IoStatus::kNotOpen);
    EXPECT_EQ(peer_socket->Write("x", 1).status, IoStatus::kNotOpen);
}

TEST_F(SocketTcpTest, NothingIsReportedAfterClose) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    peer_socket->Write("unread", 6);
    peer_socket->Close();
    ASSERT_TRUE(RunUntil(loop, [&] { return client.Saw(SocketEvent::kClosed); }));
    EXPECT_EQ(client.received, "unread");

    const std::size_t seen = client.notices.size();
    client_socket.Close();
    // The loop gets time to deliver anything still queued for the closed socket; none of it may
    // reach the handler.
    loop.WaitAndProcess(50);
    EXPECT_EQ(client.notices.size(), seen);
    EXPECT_EQ(client_socket.Write("x", 1).status, IoStatus::kNotOpen);
}

TEST_F(SocketTcpTest, ARefusedConnectReportsConnectionRefused) {
    const std::uint16_t port = listener.Port();
    // Closing the listener leaves the port with nothing listening.
    listener.Close();

    // Connect itself still returns 0; the refusal arrives later as a single error notice tagged
    // with the connect operation.
    ASSERT_EQ(client_socket.Connect(kLoopbackAddress, port), 0);
    ASSERT_TRUE(RunUntil(loop, [&] { return client.Saw(SocketEvent::kError); }));

    ASSERT_EQ(client.notices.size(), 1u);
    EXPECT_EQ(client.notices[0].error, kSocketConnectionRefused);
    // Pins the numeric value of the constant as well as its name.
    EXPECT_EQ(client.notices[0].error, 10061);
    EXPECT_EQ(client.notices[0].operation, SocketOperation::kConnect);
    EXPECT_EQ(client_socket.State(), SocketState::kEnded);
    EXPECT_EQ(client_socket.Write("x", 1).status, IoStatus::kNotOpen);
}

TEST(SocketErrorTextTest, DescribesTheCodes) {
    EXPECT_STREQ(SocketErrorDescription(kSocketConnectionRefused), "Connection refused");
    EXPECT_STREQ(SocketErrorDescription(kSocketTimedOut), "Connection timed out");
    EXPECT_STREQ(SocketErrorDescription(kSocketNetworkUnreachable), "Network is unreachable");
    EXPECT_STREQ(SocketErrorDescription(kSocketHostNotFound), "Host not found");
    EXPECT_EQ(SocketErrorDescription(4242), nullptr);
    // The system's own text, in the system's language.
    const std::string text = SocketErrorText(kSocketConnectionRefused);
    EXPECT_FALSE(text.empty());
    // The system text comes back without a trailing period.
    EXPECT_NE(text.back(), '.');
    EXPECT_EQ(text.find("Unknown"), std::string::npos);
}

TEST_F(SocketTcpTest, ConnectRefusesWhatCannotBeTriedAtAll) {
    // The any-address is refused at once with a code, and the socket stays closed.
    EXPECT_EQ(client_socket.Connect(kAnyAddress, listener.Port()), kSocketAddressNotAvailable);
    EXPECT_EQ(client_socket.State(), SocketState::kClosed);

    ASSERT_EQ(client_socket.Connect(kLoopbackAddress, listener.Port()), 0);
    // A second Connect while the first is pending is refused and must not add a second connected
    // notice.
    EXPECT_EQ(client_socket.Connect(kLoopbackAddress, listener.Port()), kSocketAlreadyConnected);
    ASSERT_TRUE(RunUntil(loop, [&] { return client.Saw(SocketEvent::kConnected); }));
    EXPECT_EQ(client.Count(SocketEvent::kConnected), 1);
}

TEST_F(SocketTcpTest, AFilteredWaitConnectsWhileTheServerSideStaysQueued) {
    ASSERT_EQ(client_socket.Connect(kLoopbackAddress, listener.Port()), 0);

    // PumpTargetUntil handles only client_target's notices, so the accept notice waits on
    // server_target until RunUntil runs the whole loop.
    loop.PumpTargetUntil(client_target, [&] { return client.Saw(SocketEvent::kConnected); });
    EXPECT_FALSE(accept_ready);

    ASSERT_TRUE(RunUntil(loop, [&] { return accept_ready; }));
}

TEST_F(SocketTcpTest, AHandlerMayDestroyItsSocket) {
    auto doomed = std::make_unique<TcpSocket>(client_target);
    // The handler destroys its socket from inside its own notice.
    doomed->SetHandler([&](const SocketNotice&) { doomed.reset(); });
    ASSERT_EQ(doomed->Connect(kLoopbackAddress, listener.Port()), 0);

    ASSERT_TRUE(RunUntil(loop, [&] { return doomed == nullptr; }));
    // Running the loop again checks that nothing queued for the destroyed socket is dispatched.
    loop.WaitAndProcess(50);
}

TEST_F(SocketTcpTest, ReconnectingAfterCloseReportsOnlyTheNewConnection) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    peer_socket->Close();
    client_socket.Close();
    // Old notices and the accept flag are cleared so only events of the new connection count.
    client.notices.clear();
    accept_ready = false;

    ASSERT_EQ(client_socket.Connect(kLoopbackAddress, listener.Port()), 0);
    ASSERT_TRUE(RunUntil(loop, [&] { return client.Saw(SocketEvent::kConnected); }));
    loop.WaitAndProcess(50);

    // A closed notice left over from the first connection must not reach the reconnected socket.
    EXPECT_FALSE(client.Saw(SocketEvent::kClosed));
    EXPECT_EQ(client_socket.State(), SocketState::kConnected);
}

// Write-ready is owed after every write that would have blocked, whoever refused it.
TEST_F(SocketTcpTest, AWriteRefusedBelowTheSystemIsStillToldWhenItCanGoOn) {
    testing::SocketFaults faults;
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Set after connecting, so the connection itself is made normally and only the following write
    // is refused as would-block.
    faults.LimitSends(0, true);
    const int seen = client.Count(SocketEvent::kWriteReady);

    EXPECT_EQ(client_socket.Write("x", 1).status, IoStatus::kWouldBlock);
    // Even so, a write-ready must follow, after which the same write succeeds and the byte
    // arrives.
    ASSERT_TRUE(RunUntil(loop, [&] { return client.Count(SocketEvent::kWriteReady) > seen; }));
    EXPECT_EQ(client_socket.Write("x", 1).status, IoStatus::kOk);
    ASSERT_TRUE(RunUntil(loop, [&] { return peer.received == "x"; }));
}

}  // namespace
}  // namespace px3
