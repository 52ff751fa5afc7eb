#pragma once

#include "platform/system_calls.h"

namespace px3 {

// The platform's own system calls; each backend defines its set (system code).
struct SystemCallSet {
    SocketCall socket;
    ConnectCall connect;
    SendCall send;
    RecvCall recv;
    CloseCall close;
    NotifyCall notify;
    ResolveCall resolve;
};

extern const SystemCallSet kPlatformSystemCalls;

// The calls in force, through which the platform code reaches the system: the platform's own
// unless a test has replaced them.
namespace sys {

SystemCallResult Socket();
SystemCallResult Connect(SocketHandle socket, Ipv4Address address, std::uint16_t port);
SystemCallResult Send(SocketHandle socket, const char* data, std::size_t size);
SystemCallResult Recv(SocketHandle socket, char* buffer, std::size_t size, bool peek);
SystemCallResult Close(SocketHandle socket);
SystemCallResult Notify(SocketHandle socket, const void* request);
SystemCallResult Resolve(const char* name, Ipv4Address* address);

// The socket error code of a failed call's result.
inline int ErrorOf(SystemCallResult result) {
    return static_cast<int>(-result);
}

}  // namespace sys

}  // namespace px3
