/*
 * Supplies the POSIX socket calls collected in kPlatformSystemCalls, for IPv4 stream sockets only.
 * Each returns a non-negative value on success (a descriptor, a byte count or 0) and otherwise a
 * portable socket error, negated and converted from errno by SocketErrorFromErrno. Addresses are
 * kept in host byte order and converted at each call.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/poll_registration.h"
#include "platform/posix/socket_errors_posix.h"
#include "platform/socket_errors.h"
#include "platform/system_call_table.h"

namespace px3 {

namespace {

int Fd(SocketHandle socket) {
    return static_cast<int>(socket);
}

// The result of a call that failed with errno; an interrupted call counts as one that would
// have blocked, to be tried again when the loop says so.
SystemCallResult Failed(int errno_value) {
    // EINPROGRESS from a non-blocking connect also counts as would-block; poll later tells how the
    // connect ended.
    if (errno_value == EAGAIN || errno_value == EWOULDBLOCK || errno_value == EINTR ||
        errno_value == EINPROGRESS) {
        return -kSocketWouldBlock;
    }
    return -SocketErrorFromErrno(errno_value);
}

SystemCallResult CreateSocket() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The socket is created blocking; WatchSocket makes it non-blocking.
    return fd >= 0 ? fd : -SocketErrorFromErrno(errno);
}

SystemCallResult ConnectSocket(SocketHandle socket, Ipv4Address address, std::uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address.value);
    if (connect(Fd(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return 0;
    }
    return Failed(errno);
}

SystemCallResult SendBytes(SocketHandle socket, const char* data, std::size_t size) {
    // MSG_NOSIGNAL turns sending to a closed peer into an EPIPE error instead of a SIGPIPE signal.
    const ssize_t sent = send(Fd(socket), data, size, MSG_NOSIGNAL);
    return sent >= 0 ? sent : Failed(errno);
}

SystemCallResult ReceiveBytes(SocketHandle socket, char* buffer, std::size_t size, bool peek) {
    const ssize_t received = recv(Fd(socket), buffer, size, peek ? MSG_PEEK : 0);
    return received >= 0 ? received : Failed(errno);
}

SystemCallResult CloseSocket(SocketHandle socket) {
    return close(Fd(socket)) == 0 ? 0 : -SocketErrorFromErrno(errno);
}

SystemCallResult WatchSocket(SocketHandle socket, const void* request) {
    const int flags = fcntl(Fd(socket), F_GETFL);
    // O_NONBLOCK is set before watching so reads and writes fail with EAGAIN instead of stopping
    // the loop.
    if (flags < 0 || fcntl(Fd(socket), F_SETFL, flags | O_NONBLOCK) < 0) {
        return -SocketErrorFromErrno(errno);
    }
    const auto& registration = *static_cast<const PollRegistration*>(request);
    registration.backend->Watch(*registration.watcher);
    return 0;
}

SystemCallResult ResolveName(const char* name, Ipv4Address* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Every getaddrinfo failure, a temporary one too, becomes host not found; only the first
    // result is used, so "localhost" is stored as 0x7F000001.
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        return -kSocketHostNotFound;
    }
    address->value = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return 0;
}

}  // namespace

// Aggregate initialization fills SystemCallSet's members in their declared order, so this list
// follows that order.
const SystemCallSet kPlatformSystemCalls = {
    CreateSocket, ConnectSocket, SendBytes, ReceiveBytes, CloseSocket, WatchSocket, ResolveName,
};

}  // namespace px3
