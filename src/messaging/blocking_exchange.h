#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "messaging/message_stack.h"
#include "platform/event_loop.h"
#include "platform/ipv4_address.h"

namespace px3 {

// Blocking mode: frames sent while the session is closed are queued, and an exchange sends them
// over a connection of its own and gathers what comes back. Every step of the exchange waits for
// its event, dispatching only the session's notification target, for at most 5000 ms.
class TBlockingExchange {
  public:
    explicit TBlockingExchange(NotificationTarget& target) : target_(target) {}
    TBlockingExchange(const TBlockingExchange&) = delete;
    TBlockingExchange& operator=(const TBlockingExchange&) = delete;

    void Queue(std::string frame);
    // Fails with "No Data to send!" when nothing is queued. Otherwise empties the queue, connects
    // to the peer that resolvePeer names, writes the blocking marker followed by the queued
    // frames, and returns the frames cut from the answer; no answer at all fails with "Blocking
    // Socket Time out".
    TMessageStack Exchange(const std::function<Ipv4Address()>& resolvePeer, uint16_t port);

  private:
    NotificationTarget& target_;
    std::vector<std::string> queue_;
};

}  // namespace px3
