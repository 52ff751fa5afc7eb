#pragma once

#include <cstdint>
#include <memory>

#include "platform/loop_core.h"
#include "platform/socket_notifier.h"
#include "platform/system_calls.h"
#include "platform/tcp_socket.h"

namespace px3 {

inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};

// A TCP connection reaching the system through the system-call table, its events coming from
// the platform's notifier.
class TcpSocket::Impl final : public LoopAttachment {
  public:
    Impl(NotificationTarget& target, Handler handler);
    ~Impl();

    int Create();
    int Connect(Ipv4Address address, std::uint16_t port);
    // Takes over a socket returned by accept.
    void AdoptAccepted(SocketHandle socket);
    IoResult Read(char* buffer, std::size_t size);
    IoResult Write(const char* data, std::size_t size);
    void Close();

    void OnNotice(const LoopMessage& message) override;

    NotificationTarget& target;
    Handler handler;
    SocketState state = SocketState::kClosed;

  private:
    int Attach(bool connecting);
    void Enter(SocketState entered);

    LoopCore& core_;
    std::unique_ptr<SocketNotifier> notifier_;
    SocketHandle socket_ = kNoSocket;
    std::uint32_t number_ = 0;
    bool attached_ = false;
};

}  // namespace px3
