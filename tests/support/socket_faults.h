#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <optional>
#include <set>
#include <utility>

#include "platform/socket_errors.h"
#include "platform/system_call_table.h"
#include "platform/system_calls.h"

namespace px3::testing {

namespace socket_faults {

// The calls a helper replaced (in the platform's own table form), and what it is told to do.
struct State {
    SystemCallSet own{};
    std::set<SocketHandle> harmed;
    int createError = 0;
    int notifyError = 0;
    int connectError = 0;
    std::size_t sendLimit = 0;
    bool sendWouldBlock = false;
    bool blockNextSend = false;
    std::size_t readLimit = 0;
    bool readWouldBlock = false;
    bool blockNextRead = false;
    std::optional<std::size_t> sendBudget;
    int sendError = 0;
    std::optional<std::size_t> readBudget;
    int readError = 0;
    int sendCalls = 0;
    int readCalls = 0;
};

inline State state;

}  // namespace socket_faults

// Faults in the system calls of the sockets that the code under test creates while the helper
// lives (one helper at a time; it puts the system's calls back when it goes). The sockets of the
// tests' own servers, made by accepting, and sockets created before the helper go unharmed.
// Every fault is off until a test sets it, and may be set or cleared at any time.
class SocketFaults {
  public:
    SocketFaults() {
        state_ = State{};
        state_.own = SystemCallSet{
            SetSystemCall("socket", &CreateSocket), SetSystemCall("connect", &Connect),
            SetSystemCall("send", &Send),           SetSystemCall("recv", &Receive),
            SetSystemCall("close", &Close),         SetSystemCall("notify", &Notify),
            SetSystemCall("getaddrinfo", &Resolve),
        };
    }
    ~SocketFaults() {
        RestoreSystemCalls();
        lookupFails = false;
    }
    SocketFaults(const SocketFaults&) = delete;
    SocketFaults& operator=(const SocketFaults&) = delete;

    // Creating a socket, asking for its notifications or connecting fails at once with the code
    // (0: no fault).
    void FailCreate(int error) { state_.createError = error; }
    void FailNotify(int error) { state_.notifyError = error; }
    void FailConnect(int error) { state_.connectError = error; }

    // Each send takes at most limit bytes (0: no limit); with wouldBlock every other send, the
    // first included, would block.
    void LimitSends(std::size_t limit, bool wouldBlock = false) {
        state_.sendLimit = limit;
        state_.sendWouldBlock = wouldBlock;
        state_.blockNextSend = wouldBlock;
    }
    // Each read returns at most limit bytes (0: no limit); with wouldBlock the read after every
    // read that returned data would block, so that each notification brings one read's worth.
    void LimitReads(std::size_t limit, bool wouldBlock = false) {
        state_.readLimit = limit;
        state_.readWouldBlock = wouldBlock;
        state_.blockNextRead = false;
    }
    // Sends take the next bytes sent, then fail with error (nullopt: no fault).
    void FailSendsAfter(std::optional<std::size_t> bytes, int error = kSocketConnectionAborted) {
        state_.sendBudget = bytes;
        state_.sendError = error;
    }
    // Reads return the next bytes received, then fail with error: a reset in the middle of
    // whatever arrives (nullopt: no fault).
    void FailReadsAfter(std::optional<std::size_t> bytes, int error = kSocketConnectionReset) {
        state_.readBudget = bytes;
        state_.readError = error;
    }

    // Every name lookup fails (read on the lookups' helper threads too).
    static inline std::atomic<bool> lookupFails{false};

    // How often each faulted call was made on the harmed sockets.
    int SendCalls() const { return state_.sendCalls; }
    int ReadCalls() const { return state_.readCalls; }

  private:
    using State = socket_faults::State;

    static bool Harmed(SocketHandle socket) { return state_.harmed.count(socket) > 0; }

    static std::size_t Limited(std::size_t size, std::size_t limit,
                               const std::optional<std::size_t>& budget) {
        if (limit != 0) {
            size = std::min(size, limit);
        }
        return budget ? std::min(size, *budget) : size;
    }

    static SystemCallResult CreateSocket() {
        if (state_.createError != 0) {
            return -state_.createError;
        }
        const SystemCallResult created = state_.own.socket();
        if (created >= 0) {
            state_.harmed.insert(static_cast<SocketHandle>(created));
        }
        return created;
    }

    static SystemCallResult Notify(SocketHandle socket, const void* request) {
        if (Harmed(socket) && state_.notifyError != 0) {
            return -state_.notifyError;
        }
        return state_.own.notify(socket, request);
    }

    static SystemCallResult Connect(SocketHandle socket, Ipv4Address address, std::uint16_t port) {
        if (Harmed(socket) && state_.connectError != 0) {
            return -state_.connectError;
        }
        return state_.own.connect(socket, address, port);
    }

    static SystemCallResult Send(SocketHandle socket, const char* data, std::size_t size) {
        if (!Harmed(socket)) {
            return state_.own.send(socket, data, size);
        }
        ++state_.sendCalls;
        if (state_.sendBudget == std::size_t{0}) {
            return -state_.sendError;
        }
        if (state_.sendWouldBlock && std::exchange(state_.blockNextSend, false)) {
            return -kSocketWouldBlock;
        }
        state_.blockNextSend = state_.sendWouldBlock;
        const SystemCallResult sent = state_.own.send(
            socket, data, size == 0 ? 0 : Limited(size, state_.sendLimit, state_.sendBudget));
        if (sent > 0 && state_.sendBudget) {
            *state_.sendBudget -= static_cast<std::size_t>(sent);
        }
        return sent;
    }

    static SystemCallResult Receive(SocketHandle socket, char* buffer, std::size_t size,
                                    bool peek) {
        if (!Harmed(socket)) {
            return state_.own.recv(socket, buffer, size, peek);
        }
        if (state_.readBudget == std::size_t{0}) {
            return -state_.readError;
        }
        if (peek) {
            return state_.own.recv(socket, buffer, size, true);
        }
        ++state_.readCalls;
        if (std::exchange(state_.blockNextRead, false)) {
            return -kSocketWouldBlock;
        }
        const SystemCallResult received = state_.own.recv(
            socket, buffer, Limited(size, state_.readLimit, state_.readBudget), false);
        if (received > 0) {
            if (state_.readBudget) {
                *state_.readBudget -= static_cast<std::size_t>(received);
            }
            state_.blockNextRead = state_.readWouldBlock;
        }
        return received;
    }

    static SystemCallResult Close(SocketHandle socket) {
        state_.harmed.erase(socket);
        return state_.own.close(socket);
    }

    static SystemCallResult Resolve(const char* name, Ipv4Address* address) {
        if (lookupFails) {
            return -kSocketHostNotFound;
        }
        return kOwnResolve(name, address);
    }

    static inline State& state_ = socket_faults::state;
    // The system's own lookup, for the helper threads, which must not touch the state.
    static inline const ResolveCall kOwnResolve =
        reinterpret_cast<ResolveCall>(GetSystemCall("getaddrinfo"));
};

}  // namespace px3::testing
