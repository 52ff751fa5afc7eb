#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/event_loop.h"
#include "platform/system_calls.h"
#include "platform/tcp_socket.h"

namespace px3 {

// The platform's half of a TcpSocket: has the system report the socket's readiness to the
// target and turns those reports into the socket's events, in the manner of the Windows
// notifications (one data-ready until the next read, write-ready after connecting and after a
// write that would have blocked, the close after the data). The reports arrive as loop notices
// under the number of the socket's attachment; Translate reads them.
class SocketNotifier {
  public:
    virtual ~SocketNotifier() = default;

    // Has the events of a socket reported, one being connected or one already connected (which
    // is told that it may write). Returns 0 or the socket error code.
    virtual int Start(SocketHandle socket, std::uint32_t number, bool connecting) = 0;
    // Reports nothing more for the socket, before it is closed.
    virtual void Stop() = 0;
    // Reports a connect that failed at once as an event, as a late failure would be.
    virtual void ReportConnectFailure(int error) = 0;
    // The socket read (data-ready may be reported again), or a write would have blocked
    // (write-ready is owed).
    virtual void ReadTaken() = 0;
    virtual void WriteBlocked() = 0;
    // The state the socket entered on an event.
    virtual void Entered(SocketState state) = 0;

    // The event a notice reports; nothing when it reports none.
    virtual std::optional<SocketNotice> Translate(const LoopMessage& message) = 0;
};

// Made by the platform's backend, for sockets whose events go to target.
std::unique_ptr<SocketNotifier> CreateSocketNotifier(NotificationTarget& target);

}  // namespace px3
