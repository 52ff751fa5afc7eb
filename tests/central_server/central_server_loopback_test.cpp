/*
 * Runs a real CentralServer on a loopback port inside one EventLoop and drives it with hand-made
 * clients. The tests cover large replies to several clients at once, a reply sent in small pieces,
 * malformed input that must close only the connection that sent it, and the timed ping. Each
 * client encodes and frames what it sends and decodes what it receives, so the tests see the same
 * bytes a real client would. Server and clients share the loop, and every wait polls a condition
 * on that loop through RunUntil.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "central-server/central_server.h"
#include "central_server/server_test_support.h"
#include "messaging/frame.h"
#include "messaging/little_endian.h"
#include "messaging/message_codec.h"
#include "messaging/message_kinds.h"
#include "messaging/message_stack.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/loop_test_support.h"
#include "platform/tcp_socket.h"

namespace px3 {
namespace {

using server_test::FileRequestMessage;
using server_test::LoginMessage;
using server_test::NumberAndTextMessage;
using server_test::RandomBytes;
using server_test::Read;
using server_test::RequestMessage;
using testing::RunUntil;
using testing::TempFolder;

// A client speaking the protocol by hand: it sends what it is given and keeps every message it
// receives, decoded.
class LoopbackClient {
  public:
    // The constructor waits on the loop for the connected notice, so a client can be used as soon
    // as it exists. The codec is set to zlib before anything is sent.
    LoopbackClient(EventLoop& loop, std::uint16_t port)
        : loop_(loop),
          target_(loop),
          socket_(target_, [this](const SocketNotice& n) { OnNotice(n); }) {
        codec_.SetCompression(acZLib);
        EXPECT_EQ(socket_.Connect(kLoopbackAddress, port), 0);
        EXPECT_TRUE(RunUntil(loop_, [this] { return connected_; }));
    }

    // Send takes the message by value because encoding and framing rewrite it in place; the framed
    // result then goes out in one write.
    void Send(std::string packed) {
        codec_.EncodeOutgoing(packed);
        FrameMessage(packed);
        SendRaw(packed);
    }

    // SendRaw writes the bytes exactly as given, with no encoding or framing, which lets a test
    // send malformed frames. The whole buffer is expected to go out in a single call.
    void SendRaw(const std::string& bytes) {
        const IoResult result = socket_.Write(bytes.data(), bytes.size());
        EXPECT_EQ(result.status, IoStatus::kOk);
        EXPECT_EQ(result.bytes, bytes.size());
    }

    // Waits for the next message received.
    std::string Next() {
        // If RunUntil gives up, the expectation fails and an empty string is returned instead of
        // reading past the end of messages_.
        EXPECT_TRUE(RunUntil(loop_, [this] { return taken_ < messages_.size(); }));
        return taken_ < messages_.size() ? messages_[taken_++] : std::string();
    }

    bool WaitForClose() {
        return RunUntil(loop_, [this] { return closed_; });
    }

    int DataNotices() const { return data_notices_; }

  private:
    void OnNotice(const SocketNotice& notice) {
        if (notice.event == SocketEvent::kConnected) {
            connected_ = true;
        } else if (notice.event == SocketEvent::kClosed || notice.event == SocketEvent::kError) {
            // Closed and error notices both set closed_, which is all WaitForClose looks at.
            closed_ = true;
        } else if (notice.event == SocketEvent::kReadReady) {
            // A read-ready notice counts once, however many bytes it brings; the trickle test
            // compares this count before and after a reply.
            ++data_notices_;
            char chunk[4096];
            // Reads until a call stops returning kOk, so one notice drains everything available.
            // The message stack joins frames that arrive split across notices.
            for (IoResult r = socket_.Read(chunk, sizeof chunk); r.status == IoStatus::kOk;
                 r = socket_.Read(chunk, sizeof chunk)) {
                stack_.AppendReceived(std::string_view(chunk, r.bytes));
            }
            // Only complete messages are popped, and each is decoded before it is stored, so
            // messages_ holds plain packed messages.
            while (stack_.HasMessage()) {
                std::string message = stack_.PopMessage();
                codec_.DecodeIncoming(message);
                messages_.push_back(std::move(message));
            }
        }
    }

    EventLoop& loop_;
    NotificationTarget target_;
    TcpSocket socket_;
    TMessageCodec codec_;
    TMessageStack stack_;
    std::vector<std::string> messages_;
    // Number of messages already handed out by Next; entries after this index are still waiting.
    size_t taken_ = 0;
    bool connected_ = false;
    bool closed_ = false;
    int data_notices_ = 0;
};

class CentralServerLoopbackTest : public ::testing::Test {
  protected:
    // Port 0 lets the server pick a free port, and StartServer checks that a non-zero one was
    // chosen.
    CentralServerLoopbackTest() {
        options.root = root.Path();
        options.port = 0;
        options.credentials = {"user", "secret", "post"};
    }

    // A started server; it must go before the loop.
    std::unique_ptr<CentralServer> StartServer(EventLoop& loop) {
        // The server's log writes into output, which the tests search for expected lines.
        auto server = std::make_unique<CentralServer>(loop, options, log);
        EXPECT_EQ(server->Start(), 0);
        EXPECT_NE(server->Port(), 0);
        return server;
    }

    void LogIn(LoopbackClient& client) {
        client.Send(LoginMessage("user", "secret", "post"));
        // An ASSERT inside a helper only ends the helper, so callers wrap LogIn in
        // ASSERT_NO_FATAL_FAILURE. A first field of "1" marks an accepted login.
        ASSERT_EQ(Read(client.Next(), 1).fields[0], "1");
    }

    TempFolder root;
    ServerOptions options;
    std::ostringstream output;
    ServerLog log{output};
};

TEST_F(CentralServerLoopbackTest, ServesLargeRepliesToSeveralClientsAtOnce) {
    // 3 << 20 is 3145728 random bytes that zlib cannot shrink much, so the reply is far larger
    // than one 4096-byte read chunk.
    const std::string large = RandomBytes(3 << 20, 1);
    root.Write("Bin/large.bin", large);
    root.Write("a.txt", "small");
    EventLoop loop;
    const auto server = StartServer(loop);
    LoopbackClient first(loop, server->Port());
    LoopbackClient second(loop, server->Port());
    ASSERT_NO_FATAL_FAILURE(LogIn(first));
    ASSERT_NO_FATAL_FAILURE(LogIn(second));

    // Both requests are in flight together: code 5200 asks for every file, and FileRequestMessage
    // asks for one file by name.
    first.Send(RequestMessage(5200, TParamList()));
    second.Send(FileRequestMessage("Bin\\large.bin"));
    const auto all = Read(first.Next(), 2).List(1);
    ASSERT_EQ(all->Count(), 2);
    // The name uses a backslash even though the file was written with a forward slash.
    EXPECT_EQ(all->Items(0).Name(), "Bin\\large.bin");
    EXPECT_TRUE(all->Items(0).RawValue() == large);
    EXPECT_TRUE(Read(second.Next(), 2).List(1)->Items(0).RawValue() == large);
    EXPECT_EQ(server->ClientCount(), 2u);
    // The first client accepted is logged as client 1.
    EXPECT_NE(output.str().find("client 1: request 5200 answered: 2 items"), std::string::npos)
        << output.str();
}

TEST_F(CentralServerLoopbackTest, TricklesAReplyInSmallPieces) {
    const std::string content = RandomBytes(5000, 2);
    root.Write("file.bin", content);
    // With kTrickleReply the server sends the 5000-byte reply in pieces instead of all at once.
    options.fault = ServerFault::kTrickleReply;
    EventLoop loop;
    const auto server = StartServer(loop);
    LoopbackClient client(loop, server->Port());
    ASSERT_NO_FATAL_FAILURE(LogIn(client));

    const int notices_before = client.DataNotices();
    client.Send(FileRequestMessage("file.bin"));
    EXPECT_EQ(Read(client.Next(), 2).List(1)->Items(0).RawValue(), content);
    // At least three separate read-ready notices must arrive during one reply, showing it did not
    // come as a single burst.
    EXPECT_GE(client.DataNotices() - notices_before, 3);
}

TEST_F(CentralServerLoopbackTest, BadInputClosesOnlyThatClientsConnection) {
    EventLoop loop;
    const auto server = StartServer(loop);
    // Ten 0x1c bytes, encoded and framed correctly, so the frame is valid but its content does not
    // make a usable message.
    std::string short_message = std::string(10, '\x1c');
    TMessageCodec codec;
    codec.SetCompression(acZLib);
    codec.EncodeOutgoing(short_message);
    FrameMessage(short_message);
    // A frame whose body is not a zlib stream.
    std::string not_zlib = "not a zlib stream";
    FrameMessage(not_zlib);
    // Five bytes: a little-endian length word of 104857601, which is 100 × 1048576 + 1, and one
    // byte more. The log check at the end quotes this size.
    std::string huge_length(5, '\0');
    WriteInt32LE(huge_length.data(), 104857601);
    std::string negative_length(5, '\0');
    // A length word of -5.
    WriteInt32LE(negative_length.data(), -5);

    // The bystander logs in before any bad client connects and must still be served after all of
    // them are gone.
    LoopbackClient bystander(loop, server->Port());
    ASSERT_NO_FATAL_FAILURE(LogIn(bystander));
    // Each bad input gets its own fresh connection, and that connection must be closed.
    for (const std::string& bad : {huge_length, negative_length, not_zlib, short_message}) {
        LoopbackClient client(loop, server->Port());
        client.SendRaw(bad);
        EXPECT_TRUE(client.WaitForClose());
    }
    // Only the bystander remains counted once every bad connection is dropped.
    EXPECT_TRUE(RunUntil(loop, [&] { return server->ClientCount() == 1; }));
    bystander.Send(RequestMessage(7000, TParamList()));
    // A 7000 request still gets a coded param list back, so the bystander's connection kept
    // working.
    EXPECT_EQ(Read(bystander.Next(), 1).kind, mkCodedParamList);
    EXPECT_NE(output.str().find("bad input, connection closed: Invalid block size (104857601)!"),
              std::string::npos)
        << output.str();
}

TEST_F(CentralServerLoopbackTest, PingsOnlyLoggedInClientsAtTheInterval) {
    // The FakeClock drives the loop's timers, so the 60-second interval passes through Advance
    // without real waiting.
    FakeClock clock;
    EventLoop loop(clock);
    options.ping_seconds = 60;
    const auto server = StartServer(loop);
    // anonymous connects first and never logs in, so it is client 1. The log check at the end
    // shows that it got no ping.
    LoopbackClient anonymous(loop, server->Port());
    LoopbackClient client(loop, server->Port());
    ASSERT_NO_FATAL_FAILURE(LogIn(client));

    // 60000 ms matches ping_seconds of 60.
    clock.Advance(60000);
    const auto ping = Read(client.Next(), 1);
    EXPECT_EQ(ping.kind, mkServerUtilityInfo);
    // A ping is a utility info message whose first field is 19.
    EXPECT_EQ(ping.fields[0], "19");
    // Code -99999999 with the text "ping" is the answer the server logs as "ping answered".
    client.Send(NumberAndTextMessage(mkCodedMessage, -99999999, "ping"));
    EXPECT_TRUE(
        RunUntil(loop, [&] { return output.str().find("ping answered") != std::string::npos; }));
    EXPECT_EQ(output.str().find("client 1: ping sent"), std::string::npos) << output.str();
}

}  // namespace
}  // namespace px3
