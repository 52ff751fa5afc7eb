/*
 * Turns each decoded client message into a ConversationStep. Handle classifies and unpacks the
 * message, then dispatches by kind to Login, UtilityInfo or CodedRequest, or returns only a note
 * for keep-alives, ping answers and ignored kinds. The result of the latest login is kept in
 * logged_in_, which then gates the version answer, pings and the real answer to every coded
 * request. AnswerRequest builds coded answers from the ClientFileStore and packs each list into a
 * mkCodedParamList line. The configured ServerFault adds pushes, swaps the answer for an error,
 * closes instead of replying, or picks the reply's Delivery.
 */
#include "central-server/server_conversation.h"

#include <memory>
#include <utility>

#include "base/text.h"
#include "messaging/message_kinds.h"
#include "messaging/received_message.h"
#include "messaging/string_line.h"
#include "params/param_list.h"

namespace px3 {

namespace {

// A client's text for the log: control characters become "?", so that a line stays one line.
std::string Printable(std::string text) {
    for (char& byte : text) {
        // The byte is compared as unsigned so that bytes 0x80 and above are kept, since a signed
        // char would make them negative. Only 0x00 to 0x1F and 0x7F become '?', so "a\nb" is
        // logged as "a?b".
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
            byte = '?';
        }
    }
    return text;
}

ConversationStep Note(std::string note) {
    // A step holding only a note, with no messages and close left false, for every message that
    // needs no answer.
    ConversationStep step;
    step.note = std::move(note);
    return step;
}

// A list of text items, each of the given name and text, that the client keeps.
std::unique_ptr<TParamList> TextList(
    const std::vector<std::pair<std::string, std::string>>& items) {
    auto list = std::make_unique<TParamList>();
    for (const auto& [name, text] : items) {
        list->AddTypedParam(TFieldType::ftString, name, TParamType::ptInput).SetAsString(text);
    }
    return list;
}

std::string PackTextMessage(uint8_t kind, std::string_view text) {
    // One text field under the given kind; the terminate, server-message, notice and redirect
    // pushes are built this way.
    TStringLine line;
    line.SetKind(kind);
    line.AddField(text);
    return line.Pack();
}

std::string PackUtilityInfo(int32_t infoKind, const TParamList& list) {
    // The info kind comes first, then the list's wire text. Ping sends an empty list and
    // UtilityInfo sends the version list.
    TStringLine line;
    line.SetKind(mkServerUtilityInfo);
    line.AddField(infoKind);
    line.AddField(list.GetWireText(false));
    return line.Pack();
}

std::string PackCodedList(int32_t code, const TParamList& list, int32_t flag) {
    // Fields go in the order code, wire text, flag. CodedRequest uses this with flag 0 for the
    // list pushed ahead of a reply.
    TStringLine line;
    line.SetKind(mkCodedParamList);
    line.AddField(code);
    line.AddField(list.GetWireText(false));
    line.AddField(flag);
    return line.Pack();
}

std::unique_ptr<TParamList> ListClientFiles(const ClientFileStore& files) {
    auto list = std::make_unique<TParamList>();
    for (const ClientFile& file : files.List()) {
        // Name and value are both the file's name, so the client gets names only, in the order of
        // the store's List.
        list->AddTypedParam(TFieldType::ftString, file.name, TParamType::ptInput)
            .SetAsString(file.name);
    }
    return list;
}

std::unique_ptr<TParamList> FetchAllClientFiles(const ClientFileStore& files) {
    auto list = std::make_unique<TParamList>();
    for (const ClientFile& file : files.List()) {
        // Every file's whole content is held in the list at once. Any Exception raised while
        // reading reaches the catch in AnswerRequest, which answers with an error.
        list->AddTypedParam(TFieldType::ftBlob, file.name, TParamType::ptInput)
            .SetAsBlob(ReadClientFile(file));
    }
    return list;
}

// One item named after the requested file holding its content; empty when the server has no
// such file.
std::unique_ptr<TParamList> FetchClientFile(const ClientFileStore& files,
                                            const TParamList& request) {
    const std::string name = request.ParamByName("FileName").AsString();
    auto list = std::make_unique<TParamList>();
    // The item is added before the lookup, so an unknown name still gives one item, named as
    // requested, with no blob set.
    TParamItem& item = list->AddTypedParam(TFieldType::ftBlob, name, TParamType::ptInput);
    if (const std::optional<std::string> content = files.Read(name)) {
        item.SetAsBlob(*content);
    }
    return list;
}

Delivery ReplyDelivery(ServerFault fault) {
    // Only the four reply faults change how a reply is written, and any other fault keeps kFramed.
    // Only the final reply in CodedRequest goes through here, so login replies and pushes are
    // always framed.
    switch (fault) {
        case ServerFault::kTrickleReply:
            return Delivery::kTrickled;
        case ServerFault::kBadLengthWord:
            return Delivery::kBadLengthWord;
        case ServerFault::kNotZlib:
            return Delivery::kNotZlib;
        case ServerFault::kCloseMidReply:
            return Delivery::kHalfThenClose;
        default:
            return Delivery::kFramed;
    }
}

}  // namespace

std::string PackErrorMessage(const std::vector<std::string>& texts, int32_t code) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const std::string& text : texts) {
        // Each name is numbered from the count already collected, so two texts give Error1 and
        // Error2, in the order given.
        items.emplace_back("Error" + IntToStr(static_cast<int64_t>(items.size()) + 1), text);
    }
    TStringLine line;
    line.SetKind(mkServerError);
    line.AddField(TextList(items)->GetWireText(false));
    line.AddField(code);
    return line.Pack();
}

// The message answering a coded request and what the log says of it.
struct ServerConversation::Answer {
    std::string packed;
    std::string note;
};

ServerConversation::ServerConversation(const ServerOptions& options, const ClientFileStore& files,
                                       bool first_connection)
    : options_(options),
      files_(files),
      reconnect_pending_(first_connection && options.fault == ServerFault::kReconnect) {}

ConversationStep ServerConversation::Handle(std::string message) {
    if (ClassifyReceivedMessage(message) == TReceivedMessageAction::Ignore) {
        // An ignored message is never unpacked, and its first byte is reported as its kind.
        return Note("message of kind " + IntToStr(static_cast<uint8_t>(message[0])) + " ignored");
    }
    TStringLine line;
    line.Unpack(std::move(message));
    // Each handler reads its fields in wire order. A malformed message fails with an Exception,
    // which Handle lets through to its caller.
    switch (line.Kind()) {
        case mkLogin:
            return Login(line);
        case mkServerUtilityInfo:
            return UtilityInfo(line);
        case mkCodedParamList:
            return CodedRequest(line);
        case mkCodedMessage: {
            const int32_t code = line.NextInteger();
            // Keep-alives and ping answers get a note but no reply, and so does any other code of
            // this kind.
            if (code == kKeepAliveCode) {
                return Note("keep-alive");
            }
            return Note(code == kPingAnswerCode ? "ping answered"
                                                : "coded message " + IntToStr(code) + " ignored");
        }
        default:
            return Note("message of kind " + IntToStr(line.Kind()) + " ignored");
    }
}

std::optional<OutgoingMessage> ServerConversation::Ping() const {
    // A refused login also leaves logged_in_ false, so it gets no ping either.
    if (!logged_in_) {
        return std::nullopt;
    }
    return OutgoingMessage{PackUtilityInfo(kPingInfo, TParamList())};
}

ConversationStep ServerConversation::Login(TStringLine& line) {
    line.NextText();  // the login type
    const std::string user = line.NextText();
    const std::string password = line.NextText();
    const std::string application = line.NextText();
    const ServerCredentials& expected = options_.credentials;
    // Each login overwrites logged_in_, so a later failed login logs the client out. Under
    // kRefuseLogin, even matching credentials are refused. All three texts must match byte for
    // byte.
    logged_in_ = options_.fault != ServerFault::kRefuseLogin && user == expected.user &&
                 password == expected.password && application == expected.application;

    TStringLine reply;
    reply.SetKind(mkLogin);
    // The reply carries 1 or 0 and an empty list, and goes out whether or not the login succeeded.
    reply.AddField(logged_in_ ? 1 : 0);
    reply.AddField(TParamList().GetWireText(false));
    ConversationStep step =
        Note("login of user '" + Printable(user) + "' for '" + Printable(application) + "' " +
             (logged_in_ ? "accepted" : "refused"));
    step.messages.push_back({reply.Pack()});
    return step;
}

ConversationStep ServerConversation::UtilityInfo(TStringLine& line) {
    const int32_t kind = line.NextInteger();
    // Only a logged-in client's version request is answered. The post-login pushes ride on this
    // answer, so a client that never asks for the version never gets them.
    if (kind != kVersionInfo || !logged_in_) {
        return Note("utility-info request " + IntToStr(kind) + " ignored");
    }
    ConversationStep step = Note("utility-info request " + IntToStr(kind) + " answered");
    step.messages.push_back(
        {PackUtilityInfo(kVersionInfo, *TextList({{"Version", kServerVersion}}))});
    AddPushesAfterLogin(step);
    return step;
}

void ServerConversation::AddPushesAfterLogin(ConversationStep& step) {
    // At most one push is added, chosen by the fault. The reconnect push is sent once and
    // reconnect_pending_ is then cleared, so a second version request on the same connection gets
    // none.
    switch (options_.fault) {
        case ServerFault::kTerminate:
            step.messages.push_back({PackTextMessage(mkTerminateMessage, kTerminateText)});
            break;
        case ServerFault::kServerMessage:
            step.messages.push_back({PackTextMessage(mkServerMessage, kServerMessageText)});
            break;
        case ServerFault::kNotice:
            step.messages.push_back({PackTextMessage(mkServerNotice, kNoticeText)});
            break;
        case ServerFault::kRedirect:
            step.messages.push_back({PackTextMessage(
                mkRedirect, TextList({{"Server", options_.redirect_to}})->GetWireText(false))});
            break;
        case ServerFault::kReconnect:
            if (reconnect_pending_) {
                TStringLine reconnect;
                reconnect.SetKind(mkReconnect);
                step.messages.push_back({reconnect.Pack()});
                reconnect_pending_ = false;
            }
            break;
        default:
            break;
    }
}

ConversationStep ServerConversation::CodedRequest(TStringLine& line) {
    const int32_t code = line.NextInteger();
    // All fields are read before the login check, so every coded request is parsed in full
    // whatever answer follows.
    const std::unique_ptr<TParamList> request = TParamList::CreateFromWireText(line.NextText());
    // Any flag of 1 or more is echoed as 1, and 0 or a negative flag as 0.
    const int32_t flag = line.NextInteger() >= 1 ? 1 : 0;

    // Only logged-in clients see the close fault; a client that is not logged in still gets the
    // not-logged-in error.
    if (logged_in_ && options_.fault == ServerFault::kCloseInsteadOfReply) {
        ConversationStep step = Note("request " + IntToStr(code) + ": closing instead of replying");
        step.close = true;
        return step;
    }
    Answer answer;
    // The not-logged-in error takes precedence over kErrorReply, so both error texts reach only
    // logged-in clients.
    if (!logged_in_) {
        answer = {PackErrorMessage({kNotLoggedInText}, code), "refused: not logged in"};
    } else if (options_.fault == ServerFault::kErrorReply) {
        answer = {PackErrorMessage({kFaultErrorFirstText, kFaultErrorSecondText}, code),
                  "answered with the fault's error"};
    } else {
        answer = AnswerRequest(code, *request, flag);
    }

    ConversationStep step = Note("request " + IntToStr(code) + " " + answer.note);
    // The push is placed first in messages, so it is written before the reply, with flag 0 and
    // normal framing.
    if (logged_in_ && options_.fault == ServerFault::kPushBeforeReply) {
        step.messages.push_back(
            {PackCodedList(code, *TextList({{kPushItemName, kPushItemText}}), 0)});
    }
    // The reply's delivery follows the fault even for error answers: under kTrickleReply a
    // not-logged-in error also trickles.
    step.messages.push_back({std::move(answer.packed), ReplyDelivery(options_.fault)});
    return step;
}

ServerConversation::Answer ServerConversation::AnswerRequest(int32_t code,
                                                             const TParamList& request,
                                                             int32_t flag) const {
    std::unique_ptr<TParamList> reply;
    // Only Exception is caught. The packed error carries its raw message, while the note gets a
    // printable copy.
    try {
        switch (code) {
            case kListClientFilesCode:
                reply = ListClientFiles(files_);
                break;
            case kFetchAllClientFilesCode:
                reply = FetchAllClientFiles(files_);
                if (options_.fault == ServerFault::kUnsafeName) {
                    reply->AddTypedParam(TFieldType::ftBlob, kUnsafeItemName, TParamType::ptInput)
                        .SetAsBlob(kUnsafeItemContent);
                }
                break;
            case kFetchClientFileCode:
                reply = FetchClientFile(files_, request);
                break;
            default:
                // An unknown code returns from inside the try, so it never reaches the packing
                // below.
                return {PackErrorMessage({"Unknown request code " + IntToStr(code)}, code),
                        "answered with an error: unknown code"};
        }
    } catch (const Exception& error) {
        return {PackErrorMessage({error.Message()}, code),
                "answered with an error: " + Printable(error.Message())};
    }
    // The list goes before its wire text is copied into the message, so that a large reply is
    // held at most twice.
    const int32_t items = reply->Count();
    TStringLine line;
    line.SetKind(mkCodedParamList);
    line.AddField(code);
    size_t bytes = 0;
    {
        // wire_text ends with the block, and bytes keeps its size for the note after it is gone.
        const std::string wire_text = reply->GetWireText(false);
        reply.reset();
        bytes = wire_text.size();
        line.AddField(wire_text);
    }
    line.AddField(flag);
    // For example, a list of 3 items whose wire text is 512 bytes gives "answered: 3 items, 512
    // bytes".
    std::string note = "answered: " + IntToStr(items) + " items, " +
                       IntToStr(static_cast<int64_t>(bytes)) + " bytes";
    return {line.Pack(), std::move(note)};
}

}  // namespace px3
