/*
 * Tests ClassifyReceivedMessage, which reads a payload's first byte as its kind: kinds 0 to 70 are
 * dispatched, 71 and above are ignored, and a payload shorter than the 50-byte header raises
 * EProtocolError. The four-byte table case shows that one short form is dispatched despite that
 * limit.
 */
#include "messaging/received_message.h"

#include <gtest/gtest.h>

#include "messaging/messaging_errors.h"
#include "support/error_of.h"
#include "support/hex.h"

namespace px3 {
namespace {

// A 60-byte, zero-filled message whose first byte is the kind.
std::string MessageOfKind(unsigned kind) {
    std::string message(60, '\0');
    message[0] = static_cast<char>(kind);
    return message;
}

TEST(ClassifyReceivedMessage, DispatchesValidKindsAndIgnoresHigherOnes) {
    const struct {
        std::string message;
        TReceivedMessageAction action;
    } cases[] = {
        {MessageOfKind(0), TReceivedMessageAction::Dispatch},
        {MessageOfKind(70), TReceivedMessageAction::Dispatch},
        {MessageOfKind(71), TReceivedMessageAction::Ignore},
        {MessageOfKind(255), TReceivedMessageAction::Ignore},
        {MessageOfKind(28).substr(0, 50), TReceivedMessageAction::Dispatch},
        {testing::FromHex("fd ff ff ff"), TReceivedMessageAction::Dispatch},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyReceivedMessage(c.message), c.action)
            << "kind " << static_cast<int>(static_cast<unsigned char>(c.message[0]));
    }
}

// Sizes 0, 3, 4 and 49 all fail with the size in the text. A 50-byte message of kind 28 is
// dispatched in the table above.
TEST(ClassifyReceivedMessage, MessageShorterThanItsHeaderIsMalformed) {
    for (size_t size : {0, 3, 4, 49}) {
        EXPECT_EQ(testing::ErrorOf<EProtocolError>(
                      [&] { ClassifyReceivedMessage(MessageOfKind(28).substr(0, size)); }),
                  "Malformed message dropped: " + std::to_string(size) +
                      " bytes, shorter than the 50-byte message header");
    }
}

}  // namespace
}  // namespace px3
