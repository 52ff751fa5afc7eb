/*
 * Implements TcpSocket by forwarding each public call to an Impl, which owns the system handle,
 * its loop attachment and a platform SocketNotifier. Connect creates the socket when needed,
 * attaches it to the loop core under a number and starts the notifier before calling connect, so
 * any outcome, even one that fails at once, arrives later through OnNotice. OnNotice turns loop
 * messages into SocketNotices, moves the state on and calls the handler. Read and Write call the
 * system directly and tell the notifier when a read was taken or a write blocked.
 */
#include "platform/tcp_socket.h"

#include "platform/loop_backend.h"
#include "platform/socket_errors.h"
#include "platform/system_call_table.h"
#include "platform/tcp_socket_impl.h"

namespace px3 {

TcpSocket::Impl::Impl(NotificationTarget& target_in, Handler handler_in)
    : target(target_in),
      handler(std::move(handler_in)),
      core_(LoopAccess::Core(target_in.Loop())),
      notifier_(CreateSocketNotifier(target_in)) {}

TcpSocket::Impl::~Impl() {
    Close();
}

// A second Create is refused while a handle exists. A negative result is the negated error code,
// which ErrorOf turns back.
int TcpSocket::Impl::Create() {
    if (socket_ != kNoSocket) {
        return kSocketAlreadyConnected;
    }
    const SystemCallResult created = sys::Socket();
    if (created < 0) {
        return sys::ErrorOf(created);
    }
    socket_ = static_cast<SocketHandle>(created);
    return 0;
}

int TcpSocket::Impl::Connect(Ipv4Address address, std::uint16_t port) {
    // Only a closed socket may connect; after kEnded the caller must call Close first, which
    // releases the old handle.
    if (state != SocketState::kClosed) {
        return kSocketAlreadyConnected;
    }
    // Connecting to 0.0.0.0 would reach this host on some systems; Windows refuses it, and so
    // do we.
    if (address == kAnyAddress) {
        return kSocketAddressNotAvailable;
    }
    if (socket_ == kNoSocket) {
        if (const int error = Create(); error != 0) {
            return error;
        }
    }
    // Attaching before the connect call gives this socket's notices a number to arrive under. If
    // Start fails, Attach has already closed the socket.
    if (const int error = Attach(true); error != 0) {
        return error;
    }
    // The state is set before the call, so an outcome reported for this connect passes the
    // kConnecting check in OnNotice.
    state = SocketState::kConnecting;
    const SystemCallResult connected = sys::Connect(socket_, address, port);
    // Would-block means the connect is under way. Any other failure goes to the notifier to be
    // reported as an event, so Connect still returns 0 and the handler sees kError with operation
    // kConnect.
    if (connected < 0 && sys::ErrorOf(connected) != kSocketWouldBlock) {
        notifier_->ReportConnectFailure(sys::ErrorOf(connected));
    }
    return 0;
}

void TcpSocket::Impl::AdoptAccepted(SocketHandle accepted) {
    socket_ = accepted;
    // When attaching fails, Attach has closed the socket and no state is entered.
    if (Attach(false) == 0) {
        Enter(SocketState::kConnected);
    }
}

IoResult TcpSocket::Impl::Read(char* buffer, std::size_t size) {
    // kEnded still allows reading, so bytes that arrived before the peer closed can be drained.
    if (!attached_ || (state != SocketState::kConnected && state != SocketState::kEnded)) {
        return {IoStatus::kNotOpen};
    }
    const SystemCallResult received = sys::Recv(socket_, buffer, size, false);
    // The notifier hears of the read only while connected; this allows data-ready to be reported
    // again.
    if (state == SocketState::kConnected) {
        notifier_->ReadTaken();
    }
    if (received > 0) {
        return {IoStatus::kOk, static_cast<std::size_t>(received)};
    }
    // recv gives 0 once the peer has closed; with a size of 0 it gives 0 anyway, which counts as
    // an empty successful read.
    if (received == 0) {
        return {size == 0 ? IoStatus::kOk : IoStatus::kNotOpen};
    }
    if (sys::ErrorOf(received) == kSocketWouldBlock) {
        return {IoStatus::kWouldBlock};
    }
    return {IoStatus::kError, 0, sys::ErrorOf(received)};
}

IoResult TcpSocket::Impl::Write(const char* data, std::size_t size) {
    if (state != SocketState::kConnected) {
        return {IoStatus::kNotOpen};
    }
    const SystemCallResult sent = sys::Send(socket_, data, size);
    // A partial send is kOk with the count taken; the caller writes the rest later.
    if (sent >= 0) {
        return {IoStatus::kOk, static_cast<std::size_t>(sent)};
    }
    if (sys::ErrorOf(sent) == kSocketWouldBlock) {
        // This lets the notifier report write-ready once there is room again.
        notifier_->WriteBlocked();
        return {IoStatus::kWouldBlock};
    }
    return {IoStatus::kError, 0, sys::ErrorOf(sent)};
}

void TcpSocket::Impl::Close() {
    // The notifier is stopped and the number detached before the handle is closed. Every field is
    // reset, so repeated calls, including the one from the destructor, find nothing left to
    // release.
    if (attached_) {
        notifier_->Stop();
        core_.Detach(number_);
    }
    if (socket_ != kNoSocket) {
        sys::Close(socket_);
    }
    socket_ = kNoSocket;
    number_ = 0;
    attached_ = false;
    state = SocketState::kClosed;
}

// The outcome of a connect counts only while connecting, every other event only while
// connected: what a notice reports after a Close, or after the end, is dropped.
void TcpSocket::Impl::OnNotice(const LoopMessage& message) {
    const std::optional<SocketNotice> notice = notifier_->Translate(message);
    if (!notice) {
        return;
    }
    // Example: a kConnected notice that is still queued after Close meets state kClosed rather
    // than kConnecting, and is dropped.
    const bool connectOutcome =
        notice->event == SocketEvent::kConnected ||
        (notice->event == SocketEvent::kError && notice->operation == SocketOperation::kConnect);
    if (state != (connectOutcome ? SocketState::kConnecting : SocketState::kConnected)) {
        return;
    }
    switch (notice->event) {
        case SocketEvent::kConnected:
            Enter(SocketState::kConnected);
            break;
        case SocketEvent::kClosed:
        case SocketEvent::kError:
            Enter(SocketState::kEnded);
            break;
        case SocketEvent::kReadReady:
        case SocketEvent::kWriteReady:
            break;
    }
    // A copy, so that the handler may destroy the socket.
    const Handler on_event = handler;
    if (on_event) {
        on_event(*notice);
    }
}

int TcpSocket::Impl::Attach(bool connecting) {
    // The loop routes notices for this number to OnNotice. attached_ is set before Start, so the
    // Close that follows a failed Start also detaches.
    number_ = core_.Attach(*this, target.Id());
    attached_ = true;
    if (const int error = notifier_->Start(socket_, number_, connecting); error != 0) {
        Close();
        return error;
    }
    return 0;
}

void TcpSocket::Impl::Enter(SocketState entered) {
    state = entered;
    notifier_->Entered(entered);
}

TcpSocket::TcpSocket(NotificationTarget& target, Handler handler)
    : impl_(std::make_unique<Impl>(target, std::move(handler))) {}

TcpSocket::~TcpSocket() = default;

void TcpSocket::SetHandler(Handler handler) {
    impl_->handler = std::move(handler);
}

int TcpSocket::Create() {
    return impl_->Create();
}

int TcpSocket::Connect(Ipv4Address address, std::uint16_t port) {
    return impl_->Connect(address, port);
}

IoResult TcpSocket::Read(char* buffer, std::size_t size) {
    return impl_->Read(buffer, size);
}

IoResult TcpSocket::Write(const char* data, std::size_t size) {
    return impl_->Write(data, size);
}

void TcpSocket::Close() {
    impl_->Close();
}

SocketState TcpSocket::State() const {
    return impl_->state;
}

NotificationTarget& TcpSocket::Target() const {
    return impl_->target;
}

}  // namespace px3
