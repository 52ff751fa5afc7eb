/*
 * Turns poll readiness of a socket into loop messages for its target. Start passes the loop
 * backend and this watcher to sys::Notify as a PollRegistration; from then on PollEvents asks poll
 * only for what one of three armed flags calls for. Each report clears its flag, and the socket
 * arms it again through ReadTaken, WriteBlocked or Entered, so one report is posted per wait. Each
 * message carries the socket's number, the event and operation packed into wparam and the error in
 * lparam, and Translate unpacks them.
 */
#include <poll.h>
#include <sys/socket.h>

#include "platform/loop_backend.h"
#include "platform/posix/loop_backend_posix.h"
#include "platform/posix/poll_registration.h"
#include "platform/posix/socket_errors_posix.h"
#include "platform/socket_errors.h"
#include "platform/socket_notifier.h"
#include "platform/system_call_table.h"

namespace px3 {

namespace {

// Poll readiness becomes queued events: the socket asks poll only for what it owes a report of
// (the connect's outcome, data after a read, room after a blocked write).
class PosixSocketNotifier final : public SocketNotifier, public PollWatcher {
  public:
    explicit PosixSocketNotifier(NotificationTarget& target)
        : target_(target),
          backend_(static_cast<PosixLoopBackend&>(LoopAccess::Backend(target.Loop()))) {}

    ~PosixSocketNotifier() override { Stop(); }

    int Start(SocketHandle socket, std::uint32_t number, bool connecting) override {
        fd_ = static_cast<int>(socket);
        number_ = number;
        const PollRegistration registration{&backend_, this};
        if (const SystemCallResult result = sys::Notify(socket, &registration); result < 0) {
            return sys::ErrorOf(result);
        }
        // A socket not being connected is writable at once, so it gets a write-ready report
        // without waiting on poll.
        if (connecting) {
            connect_pending_ = true;
        } else {
            Queue(SocketEvent::kWriteReady);
        }
        return 0;
    }

    // Unwatching a socket that is not watched does nothing, so a failed Start needs no care.
    void Stop() override {
        // Also called from the destructor, so the backend never keeps a pointer to a destroyed
        // notifier.
        backend_.Unwatch(*this);
        connect_pending_ = read_armed_ = write_armed_ = false;
        fd_ = -1;
    }

    void ReportConnectFailure(int error) override {
        connect_pending_ = false;
        Queue(SocketEvent::kError, error, SocketOperation::kConnect);
    }

    void ReadTaken() override { read_armed_ = true; }
    void WriteBlocked() override { write_armed_ = true; }

    void Entered(SocketState state) override {
        if (state == SocketState::kConnected) {
            read_armed_ = true;
        } else if (state == SocketState::kEnded) {
            read_armed_ = write_armed_ = false;
        }
    }

    // Event and operation are packed as event | operation << 8: an event of value 3 with an
    // operation of value 1 travels as 0x103, and Translate splits it back into the low byte and
    // the rest.
    std::optional<SocketNotice> Translate(const LoopMessage& message) override {
        return SocketNotice{static_cast<SocketEvent>(message.wparam & 0xFF),
                            static_cast<int>(message.lparam),
                            static_cast<SocketOperation>(message.wparam >> 8)};
    }

    int PollFd() const override { return fd_; }

    short PollEvents() const override {
        short events = 0;
        if (connect_pending_ || write_armed_) {
            events |= POLLOUT;
        }
        if (read_armed_) {
            events |= POLLIN;
        }
        return events;
    }

    void OnPollReady(short revents) override {
        // The connect's outcome is the only report of this round; reading is armed afterwards by
        // Entered(kConnected).
        if (connect_pending_) {
            connect_pending_ = false;
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) {
                Queue(SocketEvent::kConnected);
                // Connected comes before write-ready, so the handler sees the connection before
                // its first chance to send.
                Queue(SocketEvent::kWriteReady);
            } else {
                // SO_ERROR holds an errno value, converted to the portable socket error.
                Queue(SocketEvent::kError, SocketErrorFromErrno(error), SocketOperation::kConnect);
            }
            return;
        }
        // POLLHUP and POLLERR are tested too because poll reports them even when they were not
        // asked for.
        if (read_armed_ && (revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            // A peek tells data from the peer's close (and from a reset) without taking anything.
            char byte;
            const SystemCallResult peeked =
                sys::Recv(static_cast<SocketHandle>(fd_), &byte, 1, true);
            // Data: reading waits for ReadTaken. Zero bytes: the peer closed, and nothing more is
            // reported. A would-block result leaves reading armed for the next poll.
            if (peeked > 0) {
                read_armed_ = false;
                Queue(SocketEvent::kReadReady);
            } else if (peeked == 0) {
                read_armed_ = write_armed_ = false;
                Queue(SocketEvent::kClosed);
                return;
            } else if (sys::ErrorOf(peeked) != kSocketWouldBlock) {
                read_armed_ = write_armed_ = false;
                Queue(SocketEvent::kError, sys::ErrorOf(peeked), SocketOperation::kClose);
                return;
            }
        }
        // Write readiness is reported once per WriteBlocked.
        if (write_armed_ && (revents & (POLLOUT | POLLHUP | POLLERR)) != 0) {
            write_armed_ = false;
            Queue(SocketEvent::kWriteReady);
        }
    }

  private:
    // OnPollReady runs inside the loop's poll on its own thread, so the backend's queue-only Post
    // is enough here.
    void Queue(SocketEvent event, int error = 0,
               SocketOperation operation = SocketOperation::kNone) {
        const std::uintptr_t what =
            static_cast<std::uintptr_t>(event) | (static_cast<std::uintptr_t>(operation) << 8);
        backend_.Post(target_.Id(), LoopMessage{number_, what, error});
    }

    NotificationTarget& target_;
    PosixLoopBackend& backend_;
    int fd_ = -1;
    std::uint32_t number_ = 0;
    bool connect_pending_ = false;
    bool read_armed_ = false;
    bool write_armed_ = false;
};

}  // namespace

std::unique_ptr<SocketNotifier> CreateSocketNotifier(NotificationTarget& target) {
    return std::make_unique<PosixSocketNotifier>(target);
}

}  // namespace px3
