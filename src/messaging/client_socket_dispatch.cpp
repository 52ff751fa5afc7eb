/*
 * Acts on each decoded message from the server according to its kind. Login replies, coded-request
 * replies, server errors and utility information go to their handlers. Coded messages, chats,
 * broadcasts and streams go to the overridable Do methods, and plain server text goes to the
 * application's message display. Acknowledgement kinds only end a reply wait. The terminate,
 * reconnect and redirect handlers change the connection itself: they close it, run the event loop
 * until the close has been seen, and then either open it again or end the application.
 */
#include "base/text.h"
#include "messaging/client_socket.h"
#include "messaging/info_number.h"
#include "messaging/message_kinds.h"
#include "messaging/received_message.h"
#include "messaging/session_errors.h"

namespace px3 {

namespace {

constexpr int32_t kInfoNumber = 6;
constexpr int32_t kPingRequest = 19;
constexpr int32_t kPingAnswerCode = -99999999;

// Kinds that acknowledge a request and end its wait.
bool IsAcknowledgement(uint8_t kind) {
    return kind == 4 || kind == 62 || kind == 69 || kind == 70;
}

}  // namespace

void TClientSocket::DispatchMessage(std::string message) {
    // Messages the classifier marks as ignored are never unpacked.
    if (ClassifyReceivedMessage(message) == TReceivedMessageAction::Ignore) {
        return;
    }
    TStringLine line;
    line.Unpack(std::move(message));
    switch (line.Kind()) {
        case mkLogin:
            HandleLoginReply(line);
            break;
        case mkCodedParamList:
            HandleCodedParamList(line);
            break;
        case mkServerError:
            HandleServerError(line);
            break;
        case mkServerUtilityInfo:
            HandleUtilityInfo(line);
            break;
        case mkCodedMessage: {
            // The code is read in its own statement because the fields are consumed in wire order,
            // and argument evaluation order within a single call does not guarantee that order.
            const int32_t code = line.NextInteger();
            DoCodedMessage(code, line.NextText());
            break;
        }
        case mkServerMessage:
        case mkServerNotice:
            application_.ShowMessage(line.NextText());
            break;
        case mkTerminateMessage:
            HandleTerminateMessage(line);
            break;
        case mkReconnect:
            HandleReconnect();
            break;
        case mkRedirect:
            HandleRedirect(line);
            break;
        case mkChatMessage:
            DoChatMessage(line.NextText());
            break;
        case mkServerBroadcast:
            DoServerBroadcast(line.NextText());
            break;
        case mkCodedStream:
            // Without a handler, the stream field is never read out.
            if (OnCodedStream) {
                const int32_t code = line.NextInteger();
                DoCodedStream(code, line.NextStream());
            }
            break;
        default:
            // The wait is not forced, so with several replies pending, each acknowledgement lowers
            // the count by one.
            if (IsAcknowledgement(line.Kind())) {
                EndWait(false);
            }
            break;
    }
}

void TClientSocket::HandleUtilityInfo(TStringLine& line) {
    const int32_t kind = line.NextInteger();
    // The list is built even without a handler because kind 6 reads it afterwards. A handler
    // receives it by reference, so its changes are seen by the number read below.
    const std::unique_ptr<TParamList> list = TParamList::CreateFromWireText(line.NextText());
    if (OnServerUtilityInfoEvent) {
        OnServerUtilityInfoEvent(*this, kind, *list);
    }
    if (kind == kInfoNumber) {
        // An empty list leaves the previous number in place.
        if (list->Count() > 0) {
            server_info_number_ = InfoNumber(list->Items(0).AsString());
        }
    } else if (kind == kPingRequest) {
        // A ping request is answered at once with the ping answer code and the text "ping",
        // without awaiting a reply.
        TStringLine answer;
        answer.SetKind(mkCodedMessage);
        answer.AddField(kPingAnswerCode);
        answer.AddField("ping");
        SendLine(answer, false);
    }
}

void TClientSocket::HandleTerminateMessage(TStringLine& line) {
    const std::string text = line.NextText();
    bool handled = false;
    if (OnTerminateMessageFromServer) {
        OnTerminateMessageFromServer(*this, text, handled);
    }
    // A handler that sets handled keeps the session and the application running.
    if (!handled) {
        SetActive(false);
        application_.Terminate();
    }
}

void TClientSocket::HandleReconnect() {
    ++login_attempts_;
    SetAnchorStatus(TACNoAnchor);
    SetActive(false);
    ProcessMessagesUntil([this] { return !active_; });
    socket_.Close();
    last_socket_error_ = 0;
    // The error code is cleared and the end-wait count is recorded, so the loop below stops at the
    // first of three events: the connection is made, a socket error is recorded in
    // LastSocketError, or any EndWait call changes the count, as the disconnect handling does.
    const uint64_t endWaits = reply_wait_.EndWaitCount();
    SetActive(true);
    ProcessMessagesUntil([&] {
        return active_ || last_socket_error_ != 0 || reply_wait_.EndWaitCount() != endWaits;
    });
}

// The redirected connection keeps the session's login type. Its address replaces Host as well,
// so that the session goes where it was sent even when it reached its anchor by name; the anchor
// (host, address and port) is remembered for when the server's connection ends.
void TClientSocket::HandleRedirect(TStringLine& line) {
    redirect_origin_ = std::make_unique<RedirectOrigin>(RedirectOrigin{host_, address_, port_});
    const std::unique_ptr<TParamList> list = TParamList::CreateFromWireText(line.NextText());
    // Only the first list item is used; a missing item counts as an empty target.
    const std::string target = list->Count() > 0 ? list->Items(0).AsString() : std::string();
    if (target.empty()) {
        SetAnchorStatus(TAAnchorNoServers);
        // The anchor is forgotten before the close, so the disconnect handling does not send the
        // session back to it.
        redirect_origin_.reset();
        SetActive(false);
        throw ESocketError("No Server Available. Contact your network Administrator");
    }
    const size_t colon = target.find(':');
    const int32_t port =
        colon == std::string::npos ? port_ : StrToInt(std::string_view(target).substr(colon + 1));
    SetAnchorStatus(TAAnchorReDirect);
    SetActive(false);
    ProcessMessagesUntil([this] { return !active_; });
    socket_.Close();
    // The fields are written after the close because the disconnect handling, seeing the saved
    // origin, copies the anchor's values into them. Host is cleared so that ResolvePeer uses the
    // new address.
    address_ = target.substr(0, colon);
    port_ = port;
    host_.clear();
    SetActive(true);
}

}  // namespace px3
