/*
 * Drives the shared central-server fixture against servers named PLAIN, MANY, ERROR, CLOSE, PUSH
 * and TRICKLE. Each test logs in with ConnectTo and then calls Request, which returns a parameter
 * list or null. Replies are checked by content: ToolDll rebuilds the bytes expected for the binary
 * file, and Contents turns a list into a name-to-text map so that order does not matter. Progress
 * tests record OnReadProgress pairs and check their shape rather than exact values. The last test
 * injects a read failure with SocketFaults, then logs in again outside that block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "integration/central_server_fixture.h"
#include "support/socket_faults.h"

namespace px3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Expected content of Bin\\tool.dll: byte values 0 to 255 in order, repeated four times, 1024
// bytes in all, so the reply must carry NUL and bytes above 127 unchanged.
std::string ToolDll() {
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value) {
            bytes.push_back(static_cast<char>(value));
        }
    }
    return bytes;
}

// Maps each item name to its string value. A repeated name keeps only its last value, and std::map
// ordering makes the comparison independent of the order the server listed the files in.
std::map<std::string, std::string> Contents(const TParamList& list) {
    std::map<std::string, std::string> contents;
    for (int32_t i = 0; i < list.Count(); ++i) {
        contents[list.Items(i).Name()] = list.Items(i).AsString();
    }
    return contents;
}

// Login alone: once ConnectTo has seen the kind-6 utility answer, the session reports info number
// 6 and connected status, the fake application showed no messages, and no disconnect was logged.
TEST_F(CentralServerTest, LoginIsAcceptedAndTheUtilityInfoStored) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("PLAIN"));
    EXPECT_DOUBLE_EQ(session.ServerInfoNumber(), 6.0);
    EXPECT_EQ(session.AnchorStatus(), TACConnectedToServer);
    EXPECT_TRUE(app.messages.empty());
    EXPECT_THAT(log, ElementsAre("connect"));
}

TEST_F(CentralServerTest, FileListWholeClientAndOneFile) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("PLAIN"));
    // The file list reply holds one item per file, whose string value is the relative path with
    // backslash separators; the order is not fixed, hence UnorderedElementsAre.
    const std::unique_ptr<TParamList> names = Request(kFileList);
    ASSERT_NE(names, nullptr);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < names->Count(); ++i) {
        listed.push_back(names->Items(i).AsString());
    }
    EXPECT_THAT(listed, UnorderedElementsAre("readme.txt", "Bin\\tool.dll", "Bin\\Sub\\deep.txt"));

    // The whole-client reply names each item by its path and carries that file's bytes as the
    // value.
    const std::unique_ptr<TParamList> whole = Request(kWholeClient);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(Contents(*whole),
              (std::map<std::string, std::string>{{"readme.txt", "Read me\r\n"},
                                                  {"Bin\\tool.dll", ToolDll()},
                                                  {"Bin\\Sub\\deep.txt", "deep"}}));

    // A single file is asked for by a FileName parameter, and its content is the first item of the
    // reply.
    TParamList one;
    one.FastAdd("FileName", Variant(std::string("Bin\\tool.dll")));
    const std::unique_ptr<TParamList> file = Request(kOneFile, one);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Items(0).AsString(), ToolDll());

    // An unknown name is not an error: a reply still arrives, its first item is empty, and the
    // application records no error.
    TParamList missing;
    missing.FastAdd("FileName", Variant(std::string("Bin\\none.dll")));
    const std::unique_ptr<TParamList> none = Request(kOneFile, missing);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Items(0).DataLength(), 0u);
    EXPECT_TRUE(app.errors.empty());
}

TEST_F(CentralServerTest, WholeClientOfAThousandFilesWithReadProgress) {
    // Progress reporting is on, and the reports made during login are cleared before the request,
    // so only this exchange is examined.
    session.ProgressBar = true;
    std::vector<std::pair<int32_t, int32_t>> reports;
    session.OnReadProgress = [&](TClientSocket&, int32_t expected, int32_t received) {
        reports.emplace_back(expected, received);
    };
    ASSERT_NO_FATAL_FAILURE(ConnectTo("MANY"));
    reports.clear();
    const std::unique_ptr<TParamList> whole = Request(kWholeClient);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->Count(), 1000);
    for (int32_t i = 0; i < whole->Count(); ++i) {
        const TParamItem& item = whole->Items(i);
        int number = -1;
        // Names look like D<n>\\f<number>.dat; %*d skips the directory number and only the file
        // number is stored, so sscanf must return 1.
        ASSERT_EQ(std::sscanf(item.Name().c_str(), "D%*d\\f%d.dat", &number), 1) << item.Name();
        char line[16];
        // Each file holds the line "file NNNN\n" repeated number % 50 + 1 times; for example,
        // f0123.dat holds 24 copies of "file 0123\n".
        std::snprintf(line, sizeof line, "file %04d\n", number);
        std::string content;
        for (int repeat = 0; repeat < number % 50 + 1; ++repeat) {
            content += line;
        }
        ASSERT_EQ(item.AsString(), content) << item.Name();
    }

    // The send reports its frame and ends with (0, 0); the reply's frame is reported as it grows
    // (when several chunks come in one notification), then (0, 0).
    const std::pair<int32_t, int32_t> none{0, 0};
    // The first (0, 0) closes the send's reports, and at least one report must follow it, the last
    // being the final (0, 0).
    const auto sendEnd = std::find(reports.begin(), reports.end(), none);
    ASSERT_NE(sendEnd, reports.end());
    ASSERT_GT(reports.end() - sendEnd, 1);
    EXPECT_EQ(reports.back(), none);
    // Each report between the send's end and the final (0, 0) shares the first one's expected
    // size, stays below it, and grows strictly from one report to the next.
    for (auto report = sendEnd + 1; report + 1 < reports.end(); ++report) {
        EXPECT_EQ(report->first, (sendEnd + 1)->first);
        EXPECT_LT(report->second, report->first);
        if (report != sendEnd + 1) {
            EXPECT_GT(report->second, (report - 1)->second);
        }
    }
}

// The ERROR server answers with an error reply: Request returns null, the application gets a
// single error string with each server text preceded by a carriage return, and the session stays
// active.
TEST_F(CentralServerTest, ErrorReplyShowsTheServersTextsAndTheRequestGetsNone) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("ERROR"));
    EXPECT_EQ(Request(kFileList), nullptr);
    EXPECT_THAT(app.errors, ElementsAre("\rThe central server refused the request"
                                        "\rEvery request is answered with an error"));
    EXPECT_TRUE(session.Active());
}

// A server that closes instead of replying makes Request return null, fires the disconnect event
// and shows no error.
TEST_F(CentralServerTest, ServerClosingInsteadOfReplyingEndsTheRequestAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLOSE"));
    EXPECT_EQ(Request(kWholeClient), nullptr);
    EXPECT_FALSE(session.Active());
    EXPECT_THAT(log, ElementsAre("connect", "disconnect"));
    EXPECT_TRUE(app.errors.empty());
}

// PUSH sends an unrequested coded list before the reply. It reaches OnCodedParamList with code
// 7000, while Request still returns the real three-item reply.
TEST_F(CentralServerTest, ListPushedDuringTheWaitGoesToItsEvent) {
    std::vector<std::string> pushed;
    session.OnCodedParamList = [&](TClientSocket&, int32_t code, TParamList& list) {
        pushed.push_back(std::to_string(code) + " " + list.Items(0).AsString());
    };
    ASSERT_NO_FATAL_FAILURE(ConnectTo("PUSH"));
    const std::unique_ptr<TParamList> names = Request(kFileList);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->Count(), 3);
    EXPECT_THAT(pushed, ElementsAre("7000 A list pushed before the reply"));
}

// TRICKLE sends a 20000-byte reply over many reads. OnRead is attached after login, so reads
// counts only this exchange.
TEST_F(CentralServerTest, TrickledReplyArrivesWhole) {
    session.ProgressBar = true;
    std::vector<std::pair<int32_t, int32_t>> reports;
    session.OnReadProgress = [&](TClientSocket&, int32_t expected, int32_t received) {
        reports.emplace_back(expected, received);
    };
    ASSERT_NO_FATAL_FAILURE(ConnectTo("TRICKLE"));
    int reads = 0;
    session.OnRead = [&](TClientSocket&) { ++reads; };
    reports.clear();
    const std::unique_ptr<TParamList> whole = Request(kWholeClient);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->Count(), 1);
    EXPECT_EQ(whole->Items(0).DataLength(), 20000u);
    // Pieces that arrive one per notification are not reported; the end always is.
    EXPECT_GT(reads, 5);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<int32_t, int32_t>{0, 0}));
    for (const auto& [expected, received] : reports) {
        EXPECT_LE(received, expected);
    }
}

// A no-op progress handler keeps progress reporting on. Inside the inner block, reads fail after
// 4096 bytes: the request returns null, and the log shows a disconnect plus a socket error naming
// the host and port. After the block, a fresh login gets all 1000 files.
TEST_F(CentralServerTest, ResetInTheMiddleOfAFileReplyLosesOnlyThatRequest) {
    session.ProgressBar = true;
    session.OnReadProgress = [](TClientSocket&, int32_t, int32_t) {};
    {
        SocketFaults faults;
        ASSERT_NO_FATAL_FAILURE(ConnectTo("MANY"));
        faults.FailReadsAfter(4096);
        EXPECT_EQ(Request(kWholeClient), nullptr);
        EXPECT_THAT(log, ElementsAre("connect", "disconnect",
                                     "error: 10054: Software caused connection abort.  The server "
                                     "terminated the connection. It is possible that the server "
                                     "has terminated. at 127.0.0.1 on Port:" +
                                         std::to_string(CentralServerPort("MANY"))));
        EXPECT_FALSE(session.Active());
    }
    ASSERT_NO_FATAL_FAILURE(ConnectTo("MANY"));
    const std::unique_ptr<TParamList> whole = Request(kWholeClient);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Count(), 1000);
}

}  // namespace
}  // namespace px3::testing
