#include <winsock2.h>

#include "platform/loop_backend.h"
#include "platform/socket_notifier.h"
#include "platform/system_call_table.h"
#include "platform/win32/async_select_request.h"
#include "platform/win32/loop_backend_win32.h"

namespace px3 {

namespace {

// Windows Sockets posts the socket's notifications to the target's window under the
// attachment's number (WSAAsyncSelect); they are read back here.
class Win32SocketNotifier final : public SocketNotifier {
  public:
    explicit Win32SocketNotifier(NotificationTarget& target)
        : target_(target),
          backend_(static_cast<Win32LoopBackend&>(LoopAccess::Backend(target.Loop()))) {}

    int Start(SocketHandle socket, std::uint32_t number, bool connecting) override {
        socket_ = static_cast<SOCKET>(socket);
        request_ =
            AsyncSelectRequest{backend_.WindowOf(target_.Id()), number,
                               (connecting ? FD_CONNECT : 0) | FD_READ | FD_WRITE | FD_CLOSE};
        const SystemCallResult result = sys::Notify(socket, &request_);
        return result < 0 ? sys::ErrorOf(result) : 0;
    }

    void Stop() override {
        socket_ = INVALID_SOCKET;
        close_deferred_ = false;
    }

    void ReportConnectFailure(int error) override {
        PostMessageA(request_.window, request_.message, socket_,
                     WSAMAKESELECTREPLY(FD_CONNECT, error));
    }

    void ReadTaken() override {}

    // Windows reports room to write after a send that it refused itself; asking for the events
    // again has it report the room now if there is some, whoever refused the write.
    void WriteBlocked() override { sys::Notify(static_cast<SocketHandle>(socket_), &request_); }

    void Entered(SocketState) override {}

    std::optional<SocketNotice> Translate(const LoopMessage& message) override {
        if (static_cast<SOCKET>(message.wparam) != socket_) {
            return std::nullopt;
        }
        const int event = WSAGETSELECTEVENT(message.lparam);
        const int error = WSAGETSELECTERROR(message.lparam);
        if (event == FD_CONNECT) {
            return error != 0 ? SocketNotice{SocketEvent::kError, error, SocketOperation::kConnect}
                              : SocketNotice{SocketEvent::kConnected};
        }
        if (event == FD_CLOSE && error == 0) {
            u_long unread = 0;
            if (!close_deferred_ && ioctlsocket(socket_, FIONREAD, &unread) == 0 && unread > 0) {
                // Data first, the close after it: report data ready and the close once more.
                close_deferred_ = true;
                PostMessageA(request_.window, message.number, message.wparam, message.lparam);
                return SocketNotice{SocketEvent::kReadReady};
            }
            return SocketNotice{SocketEvent::kClosed};
        }
        if (error != 0) {
            const SocketOperation operation = event == FD_READ    ? SocketOperation::kRead
                                              : event == FD_WRITE ? SocketOperation::kWrite
                                                                  : SocketOperation::kClose;
            return SocketNotice{SocketEvent::kError, error, operation};
        }
        if (event == FD_READ) {
            return SocketNotice{SocketEvent::kReadReady};
        }
        if (event == FD_WRITE) {
            return SocketNotice{SocketEvent::kWriteReady};
        }
        return std::nullopt;
    }

  private:
    NotificationTarget& target_;
    Win32LoopBackend& backend_;
    SOCKET socket_ = INVALID_SOCKET;
    AsyncSelectRequest request_{};
    bool close_deferred_ = false;
};

}  // namespace

std::unique_ptr<SocketNotifier> CreateSocketNotifier(NotificationTarget& target) {
    return std::make_unique<Win32SocketNotifier>(target);
}

}  // namespace px3
