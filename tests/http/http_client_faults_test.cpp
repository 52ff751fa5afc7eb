/*
 * Tests the HTTP client under socket faults armed on a SocketFaults object. Short or blocked sends
 * and reads must still carry the whole 3000-byte body and a well-formed request. Connect, lookup,
 * socket, notification and mid-transfer faults must make GetFailure return the socket's text with
 * 404, keep only the body bytes that arrived, and leave the client in hsReady. After each fault,
 * an ordinary request through the same client must succeed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "http/http_client_fixture.h"
#include "platform/socket_errors.h"
#include "support/socket_faults.h"

namespace px3::testing {
namespace {

// Bytes of every value, so that a reply read byte by byte shows any byte lost or doubled.
std::string Body(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // Byte i is i*7 plus i/251, kept as a char. For example, i=1 gives 7 and i=251 gives 1758,
        // which is 222 as a byte. The i/251 term shifts the pattern every 251 bytes, so it never
        // repeats exactly every 256 bytes.
        body[i] = static_cast<char>(i * 7 + i / 251);
    }
    return body;
}

class HttpClientFaultTest : public HttpClientTest {
  protected:
    // The request after a fault: an ordinary one that must succeed.
    void ExpectTheNextRequestToBehave() {
        // body collects what a request reads, so it is emptied before and after; the check sees
        // only this request, and the next case starts empty.
        body.clear();
        server.Add(kReply);
        EXPECT_EQ(Get(server.Url("/next")), kBody);
        EXPECT_EQ(client.StatusCode(), 200);
        body.clear();
    }

    const std::string kBody = Body(3000);
    // The Content-Length must stay equal to kBody's 3000 bytes.
    const std::string kHead = "HTTP/1.0 200 OK\r\nContent-Length: 3000\r\n\r\n";
    const std::string kReply = kHead + kBody;
};

TEST_F(HttpClientFaultTest, ShortAndBlockedSendsAndReadsCarryTheWholeExchange) {
    struct Case {
        const char* what;
        std::function<void(SocketFaults&)> arm;
        std::string reply;
    };
    const Case cases[] = {
        {"one-byte sends, every other one would block",
         [](SocketFaults& f) { f.LimitSends(1, true); }, kReply},
        {"one-byte reads, one per notification", [](SocketFaults& f) { f.LimitReads(1, true); },
         kReply},
        {"a chunked body read byte by byte", [](SocketFaults& f) { f.LimitReads(1); },
         "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7d0\r\n" + kBody.substr(0, 2000) +
             "\r\n3e8\r\n" + kBody.substr(2000) + "\r\n0\r\n\r\n"},
    };
    // The agent is set so that the request checked below carries a User-Agent line.
    client.Agent = "Agent/1.0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SocketFaults faults;
        c.arm(faults);
        server.Add(c.reply);
        EXPECT_EQ(Get(server.Url("/slow")), kBody);
        EXPECT_EQ(server.Requests().back(),
                  "GET /slow HTTP/1.0\r\nUser-Agent: Agent/1.0\r\nHost: " +
                      server.Url("").substr(7) + "\r\n\r\n");
        // More than 80 calls shows that the one-byte limits were in force for the exchange.
        EXPECT_GT(faults.SendCalls() + faults.ReadCalls(), 80);
        EXPECT_EQ(client.State(), hsReady);
        body.clear();
    }
}

TEST_F(HttpClientFaultTest, FaultsBelowHttpFailTheRequestWithTheSocketError) {
    struct Case {
        const char* what;
        std::function<void(SocketFaults&)> arm;
        std::string url;
        std::pair<std::string, int> failure;
        std::string bodyKept;
    };
    const std::string url = server.Url("/faulty");
    const std::string byName = "http://localhost:" + std::to_string(server.Port()) + "/";
    const Case cases[] = {
        {"reset in the middle of the reply",
         [&](SocketFaults& f) { f.FailReadsAfter(kHead.size() + 1000); },
         url,
         {"Connection reset by peer (Error #10054)", 404},
         kBody.substr(0, 1000)},
        {"abort while writing the request",
         [](SocketFaults& f) { f.FailSendsAfter(5, kSocketConnectionAborted); },
         url,
         {"Software caused connection abort (Error #10053)", 404},
         ""},
        {"refused connect",
         [](SocketFaults& f) { f.FailConnect(kSocketConnectionRefused); },
         url,
         {"Connection refused (Error #10061)", 404},
         ""},
        {"failed lookup",
         [](SocketFaults&) { SocketFaults::lookupFails = true; },
         byName,
         {"can't resolve hostname to IP address", 404},
         ""},
        {"no socket to be had",
         [](SocketFaults& f) { f.FailCreate(10024); },
         url,
         {"Too many open files (Error #10024)", 404},
         ""},
        {"no notifications to be had",
         [](SocketFaults& f) { f.FailNotify(10022); },
         url,
         {"Invalid argument (Error #10022)", 404},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SocketFaults faults;
            c.arm(faults);
            server.Add(kReply);
            EXPECT_EQ(GetFailure(c.url), c.failure);
            EXPECT_EQ(body, c.bodyKept);
            EXPECT_EQ(client.State(), hsReady);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextRequestToBehave());
    }
    // The name that failed to resolve resolves once the fault is gone.
    server.Add(kReply);
    EXPECT_EQ(Get(byName), kBody);
}

}  // namespace
}  // namespace px3::testing
