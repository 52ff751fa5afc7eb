/*
 * Manages the lifetime of the session's connection: opening by host name or address, closing and
 * reporting the close, the keep-alive and reconnect timers, and the setters that refuse changes
 * while connected. SetActive picks Open or CloseConnection. A close that follows an opening goes
 * through ReportClose, which clears Active, calls OnDisconnect and then HandleDisconnect.
 * HandleDisconnect stops the keep-alive, ends any reply wait and, after a redirect, restores the
 * anchor's host, address and port and starts the reconnect timer. Timer ticks run through Guarded,
 * so their failures reach the application's error display instead of the loop.
 */
#include "messaging/client_socket.h"

#include <algorithm>

#include "base/text.h"
#include "messaging/message_kinds.h"
#include "messaging/session_errors.h"
#include "messaging/socket_error_messages.h"
#include "platform/host_resolver.h"
#include "platform/ipv4_address.h"

namespace px3 {

namespace {

// The delay before reopening to the anchor after a redirected connection ends.
constexpr uint32_t kReconnectDelayMs = 500;
constexpr int64_t kMinuteMs = 60000;
// One pass of the application's loop while the session waits for its connection to change.
constexpr int64_t kProcessPassMs = 10;

}  // namespace

// The target is declared ahead of the socket, reply wait and blocking exchange, so it is built
// before they take a reference to it. The codec's byte events are forwarded with this session as
// sender, and the handler is checked at each call, so a handler set later still fires.
TClientSocket::TClientSocket(EventLoop& loop, TSessionApplication& application)
    : loop_(loop),
      application_(application),
      target_(loop, [](const LoopMessage&) {}),
      socket_(target_, [this](const SocketNotice& notice) { OnSocketNotice(notice); }),
      reply_wait_(target_),
      blocking_(target_) {
    codec_.OnBytesOutEvent = [this](TMessageCodec&, const std::string& data, int64_t amount,
                                    int64_t total) {
        if (OnBytesOutEvent) {
            OnBytesOutEvent(*this, data, amount, total);
        }
    };
    codec_.OnBytesInEvent = [this](TMessageCodec&, const std::string& data, int64_t amount,
                                   int64_t total) {
        if (OnBytesInEvent) {
            OnBytesInEvent(*this, data, amount, total);
        }
    };
}

// Closes the socket directly rather than through CloseConnection, so neither OnDisconnect nor the
// disconnect exception can come from the destructor.
TClientSocket::~TClientSocket() {
    EndWait(true);
    socket_.Close();
}

void TClientSocket::SetActive(bool value) {
    if (value == active_) {
        return;
    }
    if (value) {
        Open();
    } else {
        CloseConnection();
    }
}

// Takes whether the value differs, so setting the current value while active passes: SetPort(9000)
// on an active session already at 9000 throws nothing.
void TClientSocket::CheckInactive(bool changed) const {
    if (changed && active_) {
        throw ESocketError("Can't change value while socket is active");
    }
}

void TClientSocket::SetHost(const std::string& value) {
    CheckInactive(!SameText(value, host_));
    host_ = value;
}

void TClientSocket::SetAddress(const std::string& value) {
    CheckInactive(!SameText(value, address_));
    address_ = value;
}

void TClientSocket::SetPort(int32_t value) {
    CheckInactive(value != port_);
    port_ = value;
}

void TClientSocket::SetClientType(TClientType value) {
    // Checks the socket state rather than Active, so the type is also locked while an opening is
    // pending and not yet connected.
    if (value != client_type_ && socket_.State() != SocketState::kClosed) {
        throw ESocketError("Can't change value while socket is active");
    }
    client_type_ = value;
}

// A second opening while the first attempt is still under way is refused; the first goes on.
void TClientSocket::Open() {
    if (socket_.State() != SocketState::kClosed) {
        throw ESocketError("Socket already open");
    }
    if (socket_.Create() != 0) {
        throw ESocketError("Can't create new socket");
    }
    // A new connection starts a new byte stream.
    stack_ = TMessageStack();
    read_progress_.Reset();
    try {
        if (OnLookup) {
            OnLookup(*this);
        }
        const Ipv4Address peer = ResolvePeer();
        if (OnConnecting) {
            OnConnecting(*this);
        }
        // The port is narrowed to 16 bits, so a value outside 0..65535 wraps: 70000 becomes 4464.
        if (const int error = socket_.Connect(peer, static_cast<uint16_t>(port_)); error != 0) {
            throw ESocketError(SocketCallErrorMessage(error, "connect"));
        }
    } catch (...) {
        // The failure is captured first, because ReportClose and its handlers may raise exceptions
        // of their own.
        const std::exception_ptr failure = std::current_exception();
        socket_.Close();
        // The close is reported as for any close; the opening's own failure is what the caller
        // learns of.
        try {
            ReportClose();
        } catch (const std::exception&) {
        }
        std::rethrow_exception(failure);
    }
}

// A name that cannot be resolved gives 0.0.0.0, to which connecting then fails.
Ipv4Address TClientSocket::ResolvePeer() const {
    // Host takes precedence over Address. With Host empty and Address left at its default, the
    // peer is 127.0.0.1.
    if (!host_.empty()) {
        return ResolveHostName(host_).value_or(kAnyAddress);
    }
    if (!address_.empty()) {
        return ParseIpv4Address(address_).value_or(kAnyAddress);
    }
    throw ESocketError("No address specified");
}

void TClientSocket::CloseConnection() {
    // The state is read before Close changes it. A socket that was never opened reports no close.
    const bool opened = socket_.State() != SocketState::kClosed;
    socket_.Close();
    if (opened) {
        ReportClose();
    }
}

void TClientSocket::ReportClose() {
    // Active is cleared before OnDisconnect, so the handler sees the session as inactive.
    active_ = false;
    if (OnDisconnect) {
        OnDisconnect(*this);
    }
    HandleDisconnect();
}

void TClientSocket::HandleDisconnect() {
    SetKeepAlivePing(0);
    SetAnchorStatus(TACDisconnectedFromServer);
    // A forced end releases a SendLine still waiting for a reply that can no longer arrive.
    EndWait(true);
    // After a redirect, the end of the server's connection sends the session back to the anchor it
    // came from.
    if (redirect_origin_) {
        SetAnchorStatus(TACConnectedToAnchor);
        host_ = redirect_origin_->host;
        address_ = redirect_origin_->address;
        port_ = redirect_origin_->port;
        if (!address_.empty() || !host_.empty()) {
            StartReconnectTimer();
        }
    }
    codec_.ResetTotals();
    // With no handler to learn of the disconnect, a non-blocking session reports it as an
    // exception unless the flags opt out.
    if (!OnDisconnect && client_type_ == ctNonBlocking &&
        (SQLErrorHandling & seNoExceptionOnDisconnect) == 0) {
        throw EConnectException("Disconnected from server!");
    }
}

void TClientSocket::SetAnchorStatus(TClientAnchorStatus status) {
    anchor_status_ = status;
    if (OnConnectStatusChange) {
        OnConnectStatusChange(*this, AnchorStatusText(status, active_, address_, port_));
    }
}

void TClientSocket::SetKeepAlivePing(int32_t minutes) {
    keep_alive_ping_ = minutes;
    if (minutes <= 0) {
        keep_alive_timer_.reset();
        return;
    }
    // The timer is made once and restarted with the new interval on later calls.
    if (!keep_alive_timer_) {
        keep_alive_timer_ =
            std::make_unique<Timer>(loop_, [this] { Guarded([this] { KeepAliveTick(); }); });
    }
    // The arithmetic is done in 64 bits and clamped to the timer's 32-bit range. For example, 60
    // minutes gives 3,600,000 ms, while 100,000 minutes would give 6,000,000,000 and is cut to
    // 4,294,967,295.
    const int64_t interval = std::min<int64_t>(int64_t{minutes} * kMinuteMs, UINT32_MAX);
    keep_alive_timer_->Start(static_cast<uint32_t>(interval));
}

// A keep-alive goes out only while the connection stands; a tick without one stops the timer,
// which the session never starts again.
void TClientSocket::KeepAliveTick() {
    if (!active_) {
        keep_alive_timer_->Stop();
        return;
    }
    TStringLine line;
    // A coded message with code -1 and empty text serves as the keep-alive. It is sent without
    // awaiting a reply and is dropped if a reply wait is under way.
    line.SetKind(mkCodedMessage);
    line.AddField(-1);
    line.AddField(std::string_view());
    SendLine(line, false);
}

void TClientSocket::StartReconnectTimer() {
    if (!reconnect_timer_) {
        reconnect_timer_ =
            std::make_unique<Timer>(loop_, [this] { Guarded([this] { ReconnectTick(); }); });
    }
    reconnect_timer_->Start(kReconnectDelayMs);
}

// Opens the connection unless it is open or still being opened.
void TClientSocket::ReconnectTick() {
    // Stopped first, so each StartReconnectTimer call yields a single tick.
    reconnect_timer_->Stop();
    if (socket_.State() == SocketState::kClosed) {
        SetActive(true);
    }
}

void TClientSocket::ProcessMessagesUntil(const std::function<bool()>& done) {
    // Returns early when the application terminates or the loop is asked to quit, so done() may
    // still be false on return.
    while (!done() && !application_.Terminated() && !loop_.QuitRequested()) {
        loop_.WaitAndProcess(kProcessPassMs);
    }
}

// Only std::exception failures are handed over; any other exception propagates to the loop.
void TClientSocket::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        application_.HandleException(error);
    }
}

}  // namespace px3
