/*
 * Drives ServerConversation directly, without sockets: each Handle call takes one packed message
 * and returns a ConversationStep holding packed replies and a close flag. The tests cover the
 * login check, refusal before login, the version request, pings and keep-alives, the 7000 list
 * request, the 5200 all-files request, the 5202 one-file request, unknown codes and malformed
 * input. They also cover how each ServerFault changes replies or pushes extra messages. The file
 * store and the conversation are built on first use, so a test can change options or
 * first_connection before then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "central-server/server_conversation.h"
#include "central_server/server_test_support.h"
#include "messaging/message_kinds.h"
#include "messaging/string_line.h"
#include "params/param_list.h"

namespace px3 {
namespace {

using server_test::FileRequestMessage;
using server_test::LoginMessage;
using server_test::NumberAndTextMessage;
using server_test::Read;
using server_test::ReadMessage;
using server_test::RequestMessage;
using testing::TempFolder;

class ServerConversationTest : public ::testing::Test {
  protected:
    ServerConversationTest() {
        root.Write("a.txt", "first file");
        root.Write("Bin/x.dll", std::string("binary\0content", 14));
        root.Write("Bin/Sub/y.dat", "");
        options.root = root.Path();
        options.credentials = {"user", "secret", "post"};
    }

    ServerConversation& Conversation() {
        // The first call builds the file store and the conversation from the current options;
        // later calls return the same conversation until Restart resets both.
        if (!files) {
            files = std::make_unique<ClientFileStore>(options.root);
            conversation = std::make_unique<ServerConversation>(options, *files, first_connection);
        }
        return *conversation;
    }

    // A new conversation under the given fault, logged in.
    void Restart(ServerFault fault) {
        // Adds the fault's number to any failure reported during this restart.
        SCOPED_TRACE(static_cast<int>(fault));
        options.fault = fault;
        // Only the redirect fault gets a target, the address the session-fault test expects to be
        // pushed.
        options.redirect_to = fault == ServerFault::kRedirect ? "127.0.0.1:7001" : "";
        // Resetting both makes the next Conversation call rebuild them with the new fault, and
        // LogIn does that right away.
        conversation.reset();
        files.reset();
        LogIn();
    }

    void LogIn() {
        // An ASSERT inside a helper only ends the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Read(Answer(LoginMessage("user", "secret", "post")), 1).fields[0], "1");
    }

    // The only message sent in answer to message.
    std::string Answer(const std::string& message) {
        // A close, or any count other than one message, fails the test; an empty string is
        // returned when no message came.
        ConversationStep step = Conversation().Handle(message);
        EXPECT_FALSE(step.close);
        EXPECT_EQ(step.messages.size(), 1u);
        return step.messages.empty() ? std::string() : step.messages[0].packed;
    }

    TempFolder root;
    ServerOptions options;
    bool first_connection = true;
    std::unique_ptr<ClientFileStore> files;
    std::unique_ptr<ServerConversation> conversation;
};

TEST_F(ServerConversationTest, AcceptsOnlyTheConfiguredCredentials) {
    struct Case {
        const char* user;
        const char* password;
        const char* application;
        const char* accepted;
    };
    // User and password are compared case-sensitively, and an empty application name is refused.
    for (const Case& c : {Case{"user", "secret", "post", "1"}, Case{"User", "secret", "post", "0"},
                          Case{"user", "Secret", "post", "0"}, Case{"user", "secret", "", "0"}}) {
        const ReadMessage reply = Read(Answer(LoginMessage(c.user, c.password, c.application)), 2);
        EXPECT_EQ(reply.kind, mkLogin);
        EXPECT_EQ(reply.fields[0], c.accepted)
            << c.user << "/" << c.password << "/" << c.application;
        // Accepted or refused, the login reply carries an empty list in its second field.
        EXPECT_EQ(reply.List(1)->Count(), 0);
        // All cases run on one conversation, so a refused attempt after the accepted one leaves it
        // logged out.
        EXPECT_EQ(Conversation().LoggedIn(), std::string(c.accepted) == "1");
    }
}

TEST_F(ServerConversationTest, ServesNothingBeforeTheLogin) {
    // Before login, a coded request gets a server error whose first list item is kNotLoggedInText.
    const ReadMessage refused = Read(Answer(RequestMessage(7000, TParamList())), 2);
    EXPECT_EQ(refused.kind, mkServerError);
    EXPECT_EQ(refused.List(0)->Items(0).AsString(), kNotLoggedInText);
    EXPECT_TRUE(
        Conversation().Handle(NumberAndTextMessage(mkServerUtilityInfo, 6, "")).messages.empty());
    EXPECT_FALSE(Conversation().Ping().has_value());
}

TEST_F(ServerConversationTest, AnswersTheVersionAndPingsAndTakesKeepAlivesSilently) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const ReadMessage version = Read(Answer(NumberAndTextMessage(mkServerUtilityInfo, 6, "")), 2);
    EXPECT_EQ(version.kind, mkServerUtilityInfo);
    EXPECT_EQ(version.fields[0], "6");
    // A utility info request with code 6 is the version request; the reply repeats 6 and carries
    // "6.0" as its first list item.
    EXPECT_EQ(version.List(1)->Items(0).AsString(), "6.0");

    // Code -1 with empty text is a keep-alive, and -99999999 with "ping" is a ping answer. Neither
    // gets a reply or closes the conversation.
    for (const auto& [code, text] : {std::pair{-1, ""}, std::pair{-99999999, "ping"}}) {
        const ConversationStep step =
            Conversation().Handle(NumberAndTextMessage(mkCodedMessage, code, text));
        EXPECT_TRUE(step.messages.empty());
        EXPECT_FALSE(step.close);
    }

    // Once logged in, Ping gives a utility info message with code 19.
    const ReadMessage ping = Read(Conversation().Ping()->packed, 2);
    EXPECT_EQ(ping.kind, mkServerUtilityInfo);
    EXPECT_EQ(ping.fields[0], "19");
}

TEST_F(ServerConversationTest, ListsTheClientFilesAsRelativePathsWithBackslashes) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const ReadMessage reply = Read(Answer(RequestMessage(7000, TParamList())), 3);
    EXPECT_EQ(reply.kind, mkCodedParamList);
    EXPECT_EQ(reply.fields[0], "7000");
    // Direct replies carry 1 in their third field; the message pushed under kPushBeforeReply
    // carries 0.
    EXPECT_EQ(reply.fields[2], "1");
    const auto list = reply.List(1);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list->Count(); ++i) {
        texts.push_back(list->Items(i).AsString());
        // Each name is an input param.
        EXPECT_EQ(list->Items(i).ParamType(), TParamType::ptInput);
    }
    // Only files appear, in the store's sorted order, so the folders Bin and Bin\Sub are not
    // listed.
    EXPECT_EQ(texts, (std::vector<std::string>{"Bin\\Sub\\y.dat", "Bin\\x.dll", "a.txt"}));
}

TEST_F(ServerConversationTest, SendsEveryFileAsAnItemNamedByItsPath) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const ReadMessage reply = Read(Answer(RequestMessage(5200, TParamList())), 3);
    EXPECT_EQ(reply.fields[2], "1");
    const auto list = reply.List(1);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(0).Name(), "Bin\\Sub\\y.dat");
    // An empty file still gets an item, with zero data length.
    EXPECT_EQ(list->Items(0).DataLength(), 0u);
    EXPECT_EQ(list->Items(1).Name(), "Bin\\x.dll");
    // The 14-byte content includes a NUL byte, checking that items carry binary data whole.
    EXPECT_EQ(list->Items(1).RawValue(), std::string("binary\0content", 14));
    EXPECT_EQ(list->Items(2).Name(), "a.txt");
    EXPECT_EQ(list->Items(2).RawValue(), "first file");
    // Parsing the list's own wire text again still gives three items.
    EXPECT_EQ(TParamList::CreateFromWireText(list->GetWireText(true))->Count(), 3);
}

TEST_F(ServerConversationTest, SendsOneFileOrEmptyDataForAnyNameOutsideTheList) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // Writes a file beside the root, which must never be served.
    root.Write("../outside.txt", "not to be served");
    // Every 5202 reply must be a coded list with one input item. "?" is returned when the item is
    // missing, so an absent item cannot pass as empty content.
    const auto content_of = [&](const std::string& name) {
        const ReadMessage reply = Read(Answer(FileRequestMessage(name)), 3);
        EXPECT_EQ(reply.kind, mkCodedParamList) << name;
        EXPECT_EQ(reply.fields[2], "1");
        const auto list = reply.List(1);
        EXPECT_EQ(list->Count(), 1) << name;
        EXPECT_EQ(list->Items(0).ParamType(), TParamType::ptInput);
        return list->Count() == 1 ? list->Items(0).RawValue() : std::string("?");
    };
    EXPECT_EQ(content_of("Bin\\x.dll"), std::string("binary\0content", 14));
    EXPECT_EQ(content_of("a.txt"), "first file");
    // Missing names, folders, climbs out of the root, a leading backslash and an empty name all
    // get one item with empty data, not an error.
    for (const std::string name :
         {"missing.txt", "Bin", "..\\outside.txt", "Bin\\..\\..\\outside.txt", "\\a.txt", ""}) {
        EXPECT_EQ(content_of(name), "") << name;
    }
    // An absolute path to the outside file is answered with empty data as well.
    EXPECT_EQ(content_of((root.Path().parent_path() / "outside.txt").string()), "");

    // A 5202 request with no FileName param is answered with a server error naming that parameter.
    const ReadMessage no_name = Read(Answer(RequestMessage(5202, TParamList())), 2);
    EXPECT_EQ(no_name.kind, mkServerError);
    EXPECT_EQ(no_name.List(0)->Items(0).AsString(), "Parameter Not Found: FileName");
}

TEST_F(ServerConversationTest, AnswersAnUnknownCodeWithAnError) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const ReadMessage reply = Read(Answer(RequestMessage(1234, TParamList())), 2);
    EXPECT_EQ(reply.kind, mkServerError);
    const auto errors = reply.List(0);
    ASSERT_EQ(errors->Count(), 1);
    EXPECT_EQ(errors->Items(0).AsString(), "Unknown request code 1234");
    // The error's second field repeats the unknown code.
    EXPECT_EQ(reply.fields[1], "1234");
}

TEST_F(ServerConversationTest, RefusesMalformedMessagesAndIgnoresUnknownKinds) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // Twenty 0x1c bytes do not unpack as a message, so Handle throws.
    EXPECT_THROW(Conversation().Handle(std::string(20, '\x1c')), Exception);
    // A 7000 request whose list field is not valid wire text throws.
    EXPECT_THROW(
        Conversation().Handle(NumberAndTextMessage(mkCodedParamList, 7000, "\x05not a list")),
        Exception);
    // A coded message whose code field is text instead of a number throws.
    TStringLine text_code;
    text_code.SetKind(mkCodedMessage);
    text_code.AddField("not a number");
    EXPECT_THROW(Conversation().Handle(text_code.Pack()), Exception);
    std::string unknown_kind = NumberAndTextMessage(mkCodedMessage, -1, "");
    // The first byte of a packed message holds its kind; setting it to 71 gives a kind the
    // conversation does not know, and such a message is dropped without a reply.
    unknown_kind[0] = 71;
    EXPECT_TRUE(Conversation().Handle(unknown_kind).messages.empty());
}

TEST_F(ServerConversationTest, ReplyFaultsChangeTheReplyToEveryCodedRequest) {
    struct Case {
        ServerFault fault;
        Delivery delivery;
    };
    // Under each of these faults the login reply is still delivered framed; only replies to coded
    // requests change their delivery.
    for (const Case& c : {Case{ServerFault::kTrickleReply, Delivery::kTrickled},
                          Case{ServerFault::kBadLengthWord, Delivery::kBadLengthWord},
                          Case{ServerFault::kNotZlib, Delivery::kNotZlib}}) {
        ASSERT_NO_FATAL_FAILURE(Restart(c.fault));
        EXPECT_EQ(
            Conversation().Handle(LoginMessage("user", "secret", "post")).messages.at(0).delivery,
            Delivery::kFramed);
        // 1234 is an unknown code, so error replies get the altered delivery too.
        for (const int32_t code : {7000, 1234}) {
            const ConversationStep step = Conversation().Handle(RequestMessage(code, TParamList()));
            ASSERT_EQ(step.messages.size(), 1u);
            EXPECT_EQ(step.messages[0].delivery, c.delivery);
        }
    }

    // kErrorReply answers with a server error holding two fixed texts instead of the list.
    ASSERT_NO_FATAL_FAILURE(Restart(ServerFault::kErrorReply));
    const ReadMessage error = Read(Answer(RequestMessage(7000, TParamList())), 2);
    EXPECT_EQ(error.kind, mkServerError);
    const auto texts = error.List(0);
    ASSERT_EQ(texts->Count(), 2);
    EXPECT_EQ(texts->Items(0).AsString(), kFaultErrorFirstText);
    EXPECT_EQ(texts->Items(1).AsString(), kFaultErrorSecondText);

    // kCloseInsteadOfReply sends nothing and asks for the connection to be closed.
    ASSERT_NO_FATAL_FAILURE(Restart(ServerFault::kCloseInsteadOfReply));
    const ConversationStep closing = Conversation().Handle(RequestMessage(7000, TParamList()));
    EXPECT_TRUE(closing.close);
    EXPECT_TRUE(closing.messages.empty());

    // kPushBeforeReply first sends a message with 0 in its third field, carrying kPushItemText,
    // and then the real reply with 1.
    ASSERT_NO_FATAL_FAILURE(Restart(ServerFault::kPushBeforeReply));
    const ConversationStep pushing = Conversation().Handle(RequestMessage(7000, TParamList()));
    ASSERT_EQ(pushing.messages.size(), 2u);
    const ReadMessage push = Read(pushing.messages[0].packed, 3);
    EXPECT_EQ(push.kind, mkCodedParamList);
    EXPECT_EQ(push.fields[2], "0");
    EXPECT_EQ(push.List(1)->Items(0).AsString(), kPushItemText);
    EXPECT_EQ(Read(pushing.messages[1].packed, 3).fields[2], "1");
}

TEST_F(ServerConversationTest, TheRefuseLoginFaultRefusesTheRightCredentials) {
    // The fault is set before Conversation is first called, so it applies without a Restart.
    options.fault = ServerFault::kRefuseLogin;
    EXPECT_EQ(Read(Answer(LoginMessage("user", "secret", "post")), 1).fields[0], "0");
    EXPECT_FALSE(Conversation().LoggedIn());
}

// These faults add a second message after the version reply, not after the login reply.
TEST_F(ServerConversationTest, SessionFaultsFollowTheVersionAnswerAfterTheLogin) {
    struct Case {
        ServerFault fault;
        uint8_t kind;
    };
    for (const Case& c :
         {Case{ServerFault::kTerminate, mkTerminateMessage},
          Case{ServerFault::kServerMessage, mkServerMessage},
          Case{ServerFault::kNotice, mkServerNotice}, Case{ServerFault::kRedirect, mkRedirect}}) {
        ASSERT_NO_FATAL_FAILURE(Restart(c.fault));
        const ConversationStep step =
            Conversation().Handle(NumberAndTextMessage(mkServerUtilityInfo, 6, ""));
        ASSERT_EQ(step.messages.size(), 2u);
        EXPECT_EQ(Read(step.messages[0].packed, 1).fields[0], "6");
        const ReadMessage pushed = Read(step.messages[1].packed, 1);
        EXPECT_EQ(pushed.kind, c.kind);
        // The redirect message carries redirect_to as a list item; the other three carry their
        // text in the first field.
        if (c.fault == ServerFault::kRedirect) {
            EXPECT_EQ(pushed.List(0)->Items(0).AsString(), "127.0.0.1:7001");
        } else {
            EXPECT_EQ(pushed.fields[0], c.fault == ServerFault::kTerminate ? kTerminateText
                                        : c.fault == ServerFault::kServerMessage
                                            ? kServerMessageText
                                            : kNoticeText);
        }
    }
}

TEST_F(ServerConversationTest, ReconnectIsSentOnceAndOnlyToTheFirstConnection) {
    ASSERT_NO_FATAL_FAILURE(Restart(ServerFault::kReconnect));
    const std::string versionRequest = NumberAndTextMessage(mkServerUtilityInfo, 6, "");
    const ConversationStep first = Conversation().Handle(versionRequest);
    ASSERT_EQ(first.messages.size(), 2u);
    EXPECT_EQ(Read(first.messages[0].packed, 1).kind, mkServerUtilityInfo);
    // The reconnect message is read with no fields, only its kind.
    EXPECT_EQ(Read(first.messages[1].packed, 0).kind, mkReconnect);
    // A second version request gets only the version reply, so reconnect is sent once per
    // conversation.
    EXPECT_EQ(Conversation().Handle(versionRequest).messages.size(), 1u);

    // Restart builds a new conversation with first_connection false, and that conversation sends
    // no reconnect at all.
    first_connection = false;
    ASSERT_NO_FATAL_FAILURE(Restart(ServerFault::kReconnect));
    EXPECT_EQ(Conversation().Handle(versionRequest).messages.size(), 1u);
}

}  // namespace
}  // namespace px3
