/*
 * Fills the platform system-call table with Winsock calls for IPv4 TCP sockets and name lookup.
 * Each call returns zero, a count or a socket handle on success, and the negated Winsock error
 * code on failure, so callers tell the two apart by sign. Handles arrive as SocketHandle and are
 * cast to SOCKET.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

#include "platform/socket_errors.h"
#include "platform/system_call_table.h"
#include "platform/win32/async_select_request.h"
#include "platform/win32/winsock_init.h"

namespace px3 {

namespace {

SOCKET Socket(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

// send and recv take an int length, so larger sizes are cut to INT_MAX and the caller sees the
// shorter count.
int ChunkSize(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

// Negated so errors are negative and never mistaken for a count or handle.
SystemCallResult LastError() {
    return -WSAGetLastError();
}

SystemCallResult CreateSocket() {
    const SOCKET created = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return created != INVALID_SOCKET ? static_cast<SystemCallResult>(created) : LastError();
}

SystemCallResult ConnectSocket(SocketHandle socket, Ipv4Address address, std::uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address.value);
    if (connect(Socket(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return 0;
    }
    return LastError();
}

SystemCallResult SendBytes(SocketHandle socket, const char* data, std::size_t size) {
    const int sent = send(Socket(socket), data, ChunkSize(size), 0);
    return sent != SOCKET_ERROR ? sent : LastError();
}

SystemCallResult ReceiveBytes(SocketHandle socket, char* buffer, std::size_t size, bool peek) {
    const int received = recv(Socket(socket), buffer, ChunkSize(size), peek ? MSG_PEEK : 0);
    return received != SOCKET_ERROR ? received : LastError();
}

SystemCallResult CloseSocket(SocketHandle socket) {
    return closesocket(Socket(socket)) == 0 ? 0 : LastError();
}

SystemCallResult SelectEvents(SocketHandle socket, const void* request) {
    const auto& wanted = *static_cast<const AsyncSelectRequest*>(request);
    // WSAAsyncSelect also puts the socket into non-blocking mode.
    if (WSAAsyncSelect(Socket(socket), wanted.window, wanted.message, wanted.events) != 0) {
        return LastError();
    }
    return 0;
}

SystemCallResult ResolveName(const char* name, Ipv4Address* address) {
    // Lookup can come before any socket exists, so Winsock is started here as well.
    EnsureWinsock();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Every lookup failure is reported as host not found, not the specific getaddrinfo code.
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        return -kSocketHostNotFound;
    }
    // Only the first address found is used, converted to host byte order.
    address->value = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return 0;
}

}  // namespace

// The functions are matched to SystemCallSet's fields by position, so their order must follow its
// declaration.
const SystemCallSet kPlatformSystemCalls = {
    CreateSocket, ConnectSocket, SendBytes, ReceiveBytes, CloseSocket, SelectEvents, ResolveName,
};

}  // namespace px3
