#include <gtest/gtest.h>

#include "platform/socket_errors.h"
#include "platform/system_calls.h"

namespace px3 {
namespace {

// Every send fails with the reset code, negated, without touching the socket.
SystemCallResult ResetSend(SocketHandle, const char*, std::size_t) {
    return -kSocketConnectionReset;
}

SystemCallResult FailedLookup(const char*, Ipv4Address*) {
    return -kSocketHostNotFound;
}

TEST(SystemCallTableTest, ReplacesCallsByNameAndPutsThePlatformsOwnBack) {
    const char* const names[] = {"socket", "connect", "send",       "recv",
                                 "close",  "notify",  "getaddrinfo"};
    // Indexed like names: own[2] is "send" and own[6] is "getaddrinfo".
    SystemCall own[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        own[i] = GetSystemCall(names[i]);
        EXPECT_NE(own[i], nullptr) << names[i];
    }
    const auto send = reinterpret_cast<SystemCall>(&ResetSend);

    // Setting returns the entry it replaces, here the platform's own.
    EXPECT_EQ(SetSystemCall("send", send), own[2]);
    EXPECT_EQ(GetSystemCall("send"), send);
    // Null puts the own call back and returns the replacement that was taken out.
    EXPECT_EQ(SetSystemCall("send", nullptr), send);
    EXPECT_EQ(GetSystemCall("send"), own[2]);

    // The typed form hands back the call it replaced, of the same type.
    const ResolveCall ownLookup = SetSystemCall("getaddrinfo", &FailedLookup);
    EXPECT_EQ(reinterpret_cast<SystemCall>(ownLookup), own[6]);
    Ipv4Address address;
    EXPECT_EQ(reinterpret_cast<ResolveCall>(GetSystemCall("getaddrinfo"))("localhost", &address),
              -kSocketHostNotFound);

    // An unknown name keeps nothing, so both setting and getting give null.
    EXPECT_EQ(SetSystemCall("sendto", send), nullptr);
    EXPECT_EQ(GetSystemCall("sendto"), nullptr);

    // Leaves a replacement in place so that the restore has something to undo.
    SetSystemCall("send", send);
    RestoreSystemCalls();
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(GetSystemCall(names[i]), own[i]) << names[i];
    }
}

}  // namespace
}  // namespace px3
