/*
 * Sends the queued frames over a fresh TCP connection and waits for the reply, pumping only the
 * session's notification target meanwhile. Exchange joins the queue behind one marker, and then a
 * BlockingConnection connects, writes and reads. Each step waits through AwaitEvent, which
 * restarts a single timer, so the limit applies to each wait rather than to the whole exchange.
 * Socket notices only set flags, and the wait conditions test those flags.
 */
#include "messaging/blocking_exchange.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/exception.h"
#include "messaging/frame.h"
#include "messaging/session_errors.h"
#include "messaging/socket_error_messages.h"
#include "platform/tcp_socket.h"

namespace px3 {

namespace {

// Each AwaitEvent restarts this limit, so a long transfer can take many times this long, as long
// as every single wait ends in time.
constexpr uint32_t kBlockingLimitMs = 5000;
// Written in front of the frames of a blocking exchange.
constexpr char kBlockingMarker[] = "\xFF\xFF\xFF\xFF";

// One connection of a blocking exchange: every step waits for its event, dispatching only the
// session's notification target, for at most kBlockingLimitMs.
class BlockingConnection {
  public:
    explicit BlockingConnection(NotificationTarget& target)
        : target_(target),
          socket_(target, [this](const SocketNotice& notice) { OnNotice(notice); }),
          limit_(target, [this] { timed_out_ = true; }) {}

    void Connect(Ipv4Address peer, uint16_t port) {
        if (const int error = socket_.Connect(peer, port); error != 0) {
            throw ESocketError(SocketCallErrorMessage(error, "connect"));
        }
        // error_ is filled by an error notice during this wait. Any state other than connected
        // afterwards, including still connecting when the limit passed, is reported as a time-out.
        AwaitEvent([this] { return socket_.State() != SocketState::kConnecting; });
        if (error_ != 0) {
            throw ESocketError(SocketCallErrorMessage(error_, "connect"));
        }
        if (socket_.State() != SocketState::kConnected) {
            throw ESocketError("Blocking Socket Time out");
        }
    }

    void WriteAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const IoResult result =
                socket_.Write(bytes.data(), std::min(bytes.size(), kTransferChunkSize));
            if (result.status == IoStatus::kOk) {
                bytes.remove_prefix(result.bytes);
            } else if (result.status == IoStatus::kWouldBlock) {
                // The flag is cleared before waiting, so a write-ready notice from an earlier step
                // cannot end this wait at once.
                write_ready_ = false;
                AwaitEvent([this] { return write_ready_ || Ended(); });
                if (timed_out_) {
                    throw ESocketError("Blocking Socket Time out");
                }
            } else if (result.status == IoStatus::kError) {
                throw ESocketError(SocketCallErrorMessage(result.error, "send"));
            } else {
                // Any status other than ok, would-block and error ends the write quietly, leaving
                // the rest of bytes unsent.
                return;
            }
        }
    }

    // Reads what arrives until the peer closes, a complete frame has come, or the limit passes
    // without data; fails when no data came at all.
    void ReadReply(TMessageStack& stack) {
        bool received = false;
        for (;;) {
            read_ready_ = false;
            AwaitEvent([this] { return read_ready_ || Ended(); });
            const std::string bytes = ReadAvailable();
            if (!bytes.empty()) {
                received = true;
                stack.AppendReceived(bytes);
            } else if (timed_out_) {
                if (!received) {
                    throw ESocketError("Blocking Socket Time out");
                }
                return;
            }
            // An empty read that was not a time-out, such as one after the peer has closed, also
            // arrives at this check.
            if (Ended() || stack.HasMessage()) {
                return;
            }
        }
    }

  private:
    bool Ended() const { return socket_.State() == SocketState::kEnded; }

    void OnNotice(const SocketNotice& notice) {
        if (notice.event == SocketEvent::kError) {
            error_ = notice.error;
        } else if (notice.event == SocketEvent::kReadReady) {
            read_ready_ = true;
        } else if (notice.event == SocketEvent::kWriteReady) {
            write_ready_ = true;
        }
    }

    void AwaitEvent(const std::function<bool()>& done) {
        timed_out_ = false;
        limit_.Start(kBlockingLimitMs);
        // Only target_'s events are dispatched, so events for other targets wait. The time-out
        // flag is part of the condition so that the limit timer can end the wait.
        target_.Loop().PumpTargetUntil(target_, [&] { return done() || timed_out_; });
        limit_.Stop();
    }

    std::string ReadAvailable() {
        std::string taken;
        char chunk[kTransferChunkSize];
        for (;;) {
            const IoResult result = socket_.Read(chunk, sizeof chunk);
            if (result.status == IoStatus::kError) {
                throw ESocketError(SocketCallErrorMessage(result.error, "recv"));
            }
            // Reads until the socket reports no more data or a zero-byte read. A kError status
            // fails earlier as a "recv" error.
            if (result.status != IoStatus::kOk || result.bytes == 0) {
                return taken;
            }
            taken.append(chunk, result.bytes);
        }
    }

    NotificationTarget& target_;
    TcpSocket socket_;
    Timer limit_;
    bool timed_out_ = false;
    bool read_ready_ = false;
    bool write_ready_ = false;
    int error_ = 0;
};

}  // namespace

void TBlockingExchange::Queue(std::string frame) {
    queue_.push_back(std::move(frame));
}

TMessageStack TBlockingExchange::Exchange(const std::function<Ipv4Address()>& resolvePeer,
                                          uint16_t port) {
    // This is checked before connecting, so an empty exchange opens no connection.
    if (queue_.empty()) {
        throw Exception("No Data to send!");
    }
    std::string outgoing = kBlockingMarker;
    for (const std::string& frame : queue_) {
        outgoing += frame;
    }
    // The queue is cleared before connecting, so its frames are dropped even when connecting or
    // writing then fails.
    queue_.clear();
    TMessageStack received;
    BlockingConnection connection(target_);
    // resolvePeer is called only now, after the queue check and the joining of the frames.
    connection.Connect(resolvePeer(), port);
    connection.WriteAll(outgoing);
    connection.ReadReply(received);
    return received;
}

}  // namespace px3
