#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/ipv4_address.h"

namespace px3 {

// Every system call through which the sockets and the name lookups reach the system goes
// through a table that each platform fills with its own calls. Tests put faults in their place
// (a reset in the middle of a reply, a send that takes one byte, a lookup that fails); nothing
// else replaces them.
//
// The calls have the same signatures on every platform. A socket is a number (a descriptor or a
// SOCKET); a call returns 0 or more on success (a handle, a byte count) and the negated socket
// error code (socket_errors.h) on failure, -kSocketWouldBlock when it would have to wait.

using SocketHandle = std::uint64_t;
using SystemCallResult = std::int64_t;

// "socket": creates a TCP socket; returns its handle.
using SocketCall = SystemCallResult (*)();
// "connect": starts connecting; 0 when connected at once, -kSocketWouldBlock while under way.
using ConnectCall = SystemCallResult (*)(SocketHandle socket, Ipv4Address address,
                                         std::uint16_t port);
// "send": returns the bytes the system took.
using SendCall = SystemCallResult (*)(SocketHandle socket, const char* data, std::size_t size);
// "recv": returns the bytes read, 0 once the peer has closed; a peek leaves them to be read.
using RecvCall = SystemCallResult (*)(SocketHandle socket, char* buffer, std::size_t size,
                                      bool peek);
// "close": releases the socket.
using CloseCall = SystemCallResult (*)(SocketHandle socket);
// "notify": makes the socket non-blocking and has its readiness reported to the event loop as
// the platform's request says; a replacement passes the request on unchanged.
using NotifyCall = SystemCallResult (*)(SocketHandle socket, const void* request);
// "getaddrinfo": the first IPv4 address of a host name, -kSocketHostNotFound when it has none.
// Runs on the lookup's helper thread too.
using ResolveCall = SystemCallResult (*)(const char* name, Ipv4Address* address);

// Any of the calls above, as the table holds it.
using SystemCall = void (*)();

// Puts call in place of the named one and returns the call it replaced; nullptr puts the
// platform's own back. An unknown name changes nothing and returns nullptr.
SystemCall SetSystemCall(std::string_view name, SystemCall call);

// The same for a call of one of the types above; the type must be the one of the name.
template <typename Call>
requires std::is_function_v<std::remove_pointer_t<Call>> Call SetSystemCall(std::string_view name,
                                                                            Call call) {
    return reinterpret_cast<Call>(SetSystemCall(name, reinterpret_cast<SystemCall>(call)));
}

// The call in force under the name (nullptr for an unknown name).
SystemCall GetSystemCall(std::string_view name);

// Puts the platform's own calls back, all of them.
void RestoreSystemCalls();

}  // namespace px3
