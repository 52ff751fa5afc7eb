/*
 * Keeps, for each named system call, an optional test replacement, and sends every sys:: wrapper
 * through it. SetSystemCall and GetSystemCall find a name's slot by searching kCallNames. InForce
 * reads the slot on each call, so a replacement takes effect on the next call on any thread.
 * RestoreSystemCalls empties every slot, which puts the calls of kPlatformSystemCalls back in
 * force.
 */
#include <array>
#include <atomic>

#include "platform/system_call_table.h"

namespace px3 {

namespace {

// The order of these indices must match kCallNames and the cases of OwnCall; kCallCount sizes both
// arrays.
enum CallIndex { kSocket, kConnect, kSend, kRecv, kClose, kNotify, kResolve, kCallCount };

// The resolve call is set and looked up under "getaddrinfo", not "resolve".
constexpr std::array<std::string_view, kCallCount> kCallNames = {
    "socket", "connect", "send", "recv", "close", "notify", "getaddrinfo"};

// The replacements a test has put in place; nullptr where the platform's own call is in force.
// Atomic, since lookups run on helper threads.
std::array<std::atomic<SystemCall>, kCallCount> g_replacements{};

template <typename Call>
SystemCall AsSystemCall(Call call) {
    return reinterpret_cast<SystemCall>(call);
}

// Any index without its own case, kResolve included, falls to the default and gives the resolve
// call. Callers pass only indices from IndexOf, which are below kCallCount.
SystemCall OwnCall(int index) {
    switch (index) {
        case kSocket:
            return AsSystemCall(kPlatformSystemCalls.socket);
        case kConnect:
            return AsSystemCall(kPlatformSystemCalls.connect);
        case kSend:
            return AsSystemCall(kPlatformSystemCalls.send);
        case kRecv:
            return AsSystemCall(kPlatformSystemCalls.recv);
        case kClose:
            return AsSystemCall(kPlatformSystemCalls.close);
        case kNotify:
            return AsSystemCall(kPlatformSystemCalls.notify);
        default:
            return AsSystemCall(kPlatformSystemCalls.resolve);
    }
}

// A linear search over the names; -1 for an unknown name, which the public functions turn into
// nullptr.
int IndexOf(std::string_view name) {
    for (int index = 0; index < kCallCount; ++index) {
        if (kCallNames[index] == name) {
            return index;
        }
    }
    return -1;
}

// The slot is loaded once per call. The cast is sound only if the replacement has the type that
// belongs to this index.
template <typename Call>
Call InForce(CallIndex index, Call own) {
    const SystemCall replacement = g_replacements[index].load(std::memory_order_acquire);
    return replacement != nullptr ? reinterpret_cast<Call>(replacement) : own;
}

}  // namespace

SystemCall SetSystemCall(std::string_view name, SystemCall call) {
    const int index = IndexOf(name);
    if (index < 0) {
        return nullptr;
    }
    // exchange takes the old slot in the same step, so two setters that race each get a different
    // previous call. An empty slot means the platform's own call was in force, and that call is
    // returned instead of nullptr.
    const SystemCall previous = g_replacements[index].exchange(call, std::memory_order_acq_rel);
    return previous != nullptr ? previous : OwnCall(index);
}

SystemCall GetSystemCall(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        return nullptr;
    }
    const SystemCall replacement = g_replacements[index].load(std::memory_order_acquire);
    return replacement != nullptr ? replacement : OwnCall(index);
}

void RestoreSystemCalls() {
    for (std::atomic<SystemCall>& replacement : g_replacements) {
        replacement.store(nullptr, std::memory_order_release);
    }
}

namespace sys {

SystemCallResult Socket() {
    return InForce(kSocket, kPlatformSystemCalls.socket)();
}

SystemCallResult Connect(SocketHandle socket, Ipv4Address address, std::uint16_t port) {
    return InForce(kConnect, kPlatformSystemCalls.connect)(socket, address, port);
}

SystemCallResult Send(SocketHandle socket, const char* data, std::size_t size) {
    return InForce(kSend, kPlatformSystemCalls.send)(socket, data, size);
}

SystemCallResult Recv(SocketHandle socket, char* buffer, std::size_t size, bool peek) {
    return InForce(kRecv, kPlatformSystemCalls.recv)(socket, buffer, size, peek);
}

SystemCallResult Close(SocketHandle socket) {
    return InForce(kClose, kPlatformSystemCalls.close)(socket);
}

SystemCallResult Notify(SocketHandle socket, const void* request) {
    return InForce(kNotify, kPlatformSystemCalls.notify)(socket, request);
}

SystemCallResult Resolve(const char* name, Ipv4Address* address) {
    return InForce(kResolve, kPlatformSystemCalls.resolve)(name, address);
}

}  // namespace sys

}  // namespace px3
