/*
 * Implements TcpListener on Windows. Listen creates a socket, takes a message number from the loop
 * core for this attachment, binds, listens and has WSAAsyncSelect post FD_ACCEPT notices under
 * that number to the target's window. The loop delivers those to OnNotice, which runs the
 * accept-ready callback; the caller then calls Accept, which takes one waiting connection and
 * hands it to a new TcpSocket. Close, also run by the destructor, closes the socket and detaches
 * the number. Errors are returned as positive Winsock codes or kSocketAlreadyConnected, with 0 for
 * success.
 */
#include <winsock2.h>

#include "platform/socket_errors.h"
#include "platform/tcp_socket.h"
#include "platform/tcp_socket_impl.h"
#include "platform/win32/loop_backend_win32.h"

namespace px3 {

class TcpListener::Impl final : public LoopAttachment {
  public:
    Impl(NotificationTarget& target, std::function<void()> on_accept_ready)
        : target_(target),
          on_accept_ready_(std::move(on_accept_ready)),
          core_(LoopAccess::Core(target.Loop())),
          backend_(static_cast<Win32LoopBackend&>(LoopAccess::Backend(target.Loop()))) {}

    ~Impl() { Close(); }

    int Listen(Ipv4Address address, std::uint16_t port) {
        // A second Listen on an open listener fails without touching the open socket.
        if (socket_ != INVALID_SOCKET) {
            return kSocketAlreadyConnected;
        }
        const SOCKET created = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (created == INVALID_SOCKET) {
            return WSAGetLastError();
        }
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        local.sin_addr.s_addr = htonl(address.value);
        int length = sizeof local;
        // The number is attached before WSAAsyncSelect needs it and detached again if any later
        // step fails.
        const std::uint32_t number = core_.Attach(*this, target_.Id());
        // The calls short-circuit, so the error read below belongs to the first one that failed.
        if (bind(created, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            listen(created, SOMAXCONN) != 0 ||
            getsockname(created, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            WSAAsyncSelect(created, backend_.WindowOf(target_.Id()), number, FD_ACCEPT) != 0) {
            // Read before Detach and closesocket, which could change the last error.
            const int error = WSAGetLastError();
            core_.Detach(number);
            closesocket(created);
            return error;
        }
        socket_ = created;
        number_ = number;
        // getsockname gives the port actually bound, so Listen with port 0 lets Port report the
        // one the system chose.
        port_ = ntohs(local.sin_port);
        return 0;
    }

    // The accepted socket, or INVALID_SOCKET when none is waiting.
    SOCKET AcceptSocket() {
        // WSAAsyncSelect made the socket non-blocking, so accept returns INVALID_SOCKET when no
        // connection is waiting.
        return socket_ == INVALID_SOCKET ? INVALID_SOCKET : accept(socket_, nullptr, nullptr);
    }

    void Close() {
        if (socket_ != INVALID_SOCKET) {
            closesocket(socket_);
            core_.Detach(number_);
        }
        // The fields are reset even when nothing was open, so a second Close does nothing.
        socket_ = INVALID_SOCKET;
        number_ = 0;
        port_ = 0;
    }

    std::uint16_t Port() const { return port_; }

    void OnNotice(const LoopMessage& message) override {
        // Notices for another socket, or left queued after Close reset socket_, are ignored.
        if (static_cast<SOCKET>(message.wparam) != socket_ ||
            WSAGETSELECTEVENT(message.lparam) != FD_ACCEPT) {
            return;
        }
        // The callback is copied so it stays valid if it closes or destroys this listener while
        // running.
        const std::function<void()> on_accept_ready = on_accept_ready_;
        if (on_accept_ready) {
            on_accept_ready();
        }
    }

  private:
    NotificationTarget& target_;
    std::function<void()> on_accept_ready_;
    LoopCore& core_;
    Win32LoopBackend& backend_;
    SOCKET socket_ = INVALID_SOCKET;
    // 0 while no number is attached.
    std::uint32_t number_ = 0;
    std::uint16_t port_ = 0;
};

TcpListener::TcpListener(NotificationTarget& target, std::function<void()> on_accept_ready)
    : impl_(std::make_unique<Impl>(target, std::move(on_accept_ready))) {}

TcpListener::~TcpListener() = default;

int TcpListener::Listen(Ipv4Address address, std::uint16_t port) {
    return impl_->Listen(address, port);
}

std::uint16_t TcpListener::Port() const {
    return impl_->Port();
}

// Returns nullptr when not listening or when no connection is waiting; otherwise the new socket
// adopts the accepted handle and reports to the given target.
std::unique_ptr<TcpSocket> TcpListener::Accept(NotificationTarget& target,
                                               TcpSocket::Handler handler) {
    const SOCKET accepted = impl_->AcceptSocket();
    if (accepted == INVALID_SOCKET) {
        return nullptr;
    }
    auto socket = std::make_unique<TcpSocket>(target, std::move(handler));
    socket->impl_->AdoptAccepted(static_cast<SocketHandle>(accepted));
    return socket;
}

void TcpListener::Close() {
    impl_->Close();
}

}  // namespace px3
