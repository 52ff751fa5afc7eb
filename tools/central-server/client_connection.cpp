/*
 * Serves one client socket of the central server. Incoming bytes are cut into messages, decoded
 * and handed to the conversation, whose replies are encoded, framed and queued. The queue is
 * written as far as the socket takes it. A trickled piece goes out in slices paced by a timer, and
 * a close marker ends the connection once everything before it has gone out. Finish is the single
 * exit: it drops the queue, closes the socket and calls on_finished_. After that, events and pings
 * are ignored.
 */
#include "central-server/client_connection.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/text.h"
#include "messaging/frame.h"
#include "messaging/little_endian.h"
#include "platform/socket_errors.h"

namespace px3 {

namespace {

// Bytes asked for per read; Receive keeps reading chunks of this size until the socket has no
// more.
constexpr size_t kReadSize = 64 * 1024;

}  // namespace

// The conversation is told whether this is client number 1; the timer's callback runs
// OnTrickleTick on this object.
ClientConnection::ClientConnection(int number, const ServerOptions& options,
                                   const ClientFileStore& files, NotificationTarget& target,
                                   ServerLog& log, FinishedHandler on_finished)
    : number_(number),
      trickle_pace_(options.trickle_pace),
      conversation_(options, files, number == 1),
      log_(log),
      on_finished_(std::move(on_finished)),
      trickle_timer_(target, [this] { OnTrickleTick(); }) {
    codec_.SetCompression(acZLib);
}

ClientConnection::~ClientConnection() = default;

void ClientConnection::Attach(std::unique_ptr<TcpSocket> socket) {
    socket_ = std::move(socket);
    Log("connected");
}

// After Finish, late socket notices are ignored, so nothing touches the closed socket.
void ClientConnection::OnSocketEvent(const SocketNotice& notice) {
    if (finished_) {
        return;
    }
    switch (notice.event) {
        case SocketEvent::kReadReady:
            Receive();
            break;
        case SocketEvent::kWriteReady:
            Flush();
            break;
        case SocketEvent::kClosed:
            Finish("closed by the client");
            break;
        case SocketEvent::kError:
            Finish("connection failed: " + SocketErrorText(notice.error));
            break;
        case SocketEvent::kConnected:
            break;
    }
}

void ClientConnection::Ping() {
    if (finished_) {
        return;
    }
    // The conversation decides whether a ping is due; nullopt sends nothing.
    std::optional<OutgoingMessage> ping = conversation_.Ping();
    if (!ping) {
        return;
    }
    ConversationStep step;
    step.messages.push_back(std::move(*ping));
    step.note = "ping sent";
    // An exception while encoding or sending ends the connection instead of reaching the caller.
    try {
        Serve(std::move(step));
    } catch (const std::exception& error) {
        Finish(std::string("ping failed, connection closed: ") + error.what());
    }
}

void ClientConnection::Receive() {
    try {
        std::string buffer(kReadSize, '\0');
        // Drains the socket: a read that is not kOk or returns no bytes ends the loop, and each
        // chunk read is appended to stack_.
        for (;;) {
            const IoResult result = socket_->Read(buffer.data(), buffer.size());
            if (result.status == IoStatus::kError) {
                Finish("receive failed: " + SocketErrorText(result.error));
                return;
            }
            if (result.status != IoStatus::kOk || result.bytes == 0) {
                break;
            }
            stack_.AppendReceived(std::string_view(buffer.data(), result.bytes));
        }
        // Only whole messages are popped, so a partial one waits in stack_ for more bytes; the
        // finished_ check stops serving once a reply has closed the connection.
        while (!finished_ && stack_.HasMessage()) {
            std::string message = stack_.PopMessage();
            // Decoded in place before the conversation sees it.
            codec_.DecodeIncoming(message);
            Serve(conversation_.Handle(std::move(message)));
        }
    } catch (const std::exception& error) {
        Finish(std::string("bad input, connection closed: ") + error.what());
    }
}

// The close marker goes after this step's messages, so the connection closes only once they have
// all been written.
void ClientConnection::Serve(ConversationStep step) {
    if (!step.note.empty()) {
        Log(step.note);
    }
    for (OutgoingMessage& message : step.messages) {
        Enqueue(std::move(message));
    }
    if (step.close) {
        PendingOutput close_marker;
        close_marker.close_marker = true;
        output_.push_back(std::move(close_marker));
    }
    Flush();
}

void ClientConnection::Enqueue(OutgoingMessage message) {
    PendingOutput pending;
    pending.bytes = std::move(message.packed);
    pending.trickled = message.delivery == Delivery::kTrickled;
    // kNotZlib messages skip the codec and go out as packed.
    if (message.delivery != Delivery::kNotZlib) {
        codec_.EncodeOutgoing(pending.bytes);
        // The size limit is checked on the encoded bytes, and the error message that replaces an
        // oversized reply is encoded in its turn.
        if (pending.bytes.size() > static_cast<size_t>(kMaxFrameLength)) {
            // The client would refuse the frame and lose the connection; it is told instead.
            const std::string text = "The reply of " +
                                     IntToStr(static_cast<int64_t>(pending.bytes.size())) +
                                     " bytes is larger than a frame may be";
            Log(text);
            pending.bytes = PackErrorMessage({text}, 0);
            codec_.EncodeOutgoing(pending.bytes);
        }
    }
    FrameMessage(pending.bytes);
    if (message.delivery == Delivery::kBadLengthWord) {
        // Overwrites the first four bytes of the framed message with one more than the largest
        // frame length.
        WriteInt32LE(pending.bytes.data(), kMaxFrameLength + 1);
    }
    const bool cut = message.delivery == Delivery::kHalfThenClose;
    // Keeps half of the framed bytes, e.g. 100 of 200, and queues a close marker after them.
    if (cut) {
        pending.bytes.resize(pending.bytes.size() / 2);
    }
    output_.push_back(std::move(pending));
    if (cut) {
        PendingOutput close_marker;
        close_marker.close_marker = true;
        output_.push_back(std::move(close_marker));
    }
}

// Resumes each piece at sent. It stops when the socket would block, continuing on the next
// write-ready notice, or while a trickled piece waits for its tick.
void ClientConnection::Flush() {
    while (!finished_ && !output_.empty()) {
        PendingOutput& front = output_.front();
        if (front.close_marker) {
            Finish("closed by the server");
            return;
        }
        if (front.trickled && waiting_for_tick_) {
            return;
        }
        size_t size = front.bytes.size() - front.sent;
        if (front.trickled) {
            // E.g. 2500 trickled bytes with pieces of 1000 go as writes of 1000, 1000 and 500,
            // with a timer interval between them.
            size = std::min(size, trickle_pace_.piece_size);
        }
        const IoResult result = socket_->Write(front.bytes.data() + front.sent, size);
        if (result.status == IoStatus::kWouldBlock) {
            return;
        }
        if (result.status != IoStatus::kOk) {
            Finish(result.status == IoStatus::kError
                       ? "send failed: " + SocketErrorText(result.error)
                       : std::string("send failed: the connection is gone"));
            return;
        }
        front.sent += result.bytes;
        // Only an unfinished trickled piece waits for the timer; its last slice makes sent equal
        // the size, so it is dropped at once.
        if (front.sent < front.bytes.size() && front.trickled) {
            waiting_for_tick_ = true;
            trickle_timer_.Start(trickle_pace_.interval_ms);
            return;
        }
        // A partly written untrickled piece stays at the front, and the loop writes the rest.
        if (front.sent == front.bytes.size()) {
            output_.pop_front();
        }
    }
}

void ClientConnection::OnTrickleTick() {
    // Stopped so that it fires once per slice; Flush starts it again for the next slice.
    trickle_timer_.Stop();
    waiting_for_tick_ = false;
    Flush();
}

void ClientConnection::Finish(std::string_view reason) {
    if (finished_) {
        return;
    }
    // Set first, so a repeated Finish returns at once and the loops in Flush and Receive stop.
    finished_ = true;
    Log(reason);
    trickle_timer_.Stop();
    // Unsent output is dropped, and on_finished_ runs last, after the socket is closed.
    output_.clear();
    if (socket_) {
        socket_->Close();
    }
    on_finished_();
}

void ClientConnection::Log(std::string_view text) {
    log_.Line("client " + IntToStr(number_) + ": " + std::string(text));
}

}  // namespace px3
