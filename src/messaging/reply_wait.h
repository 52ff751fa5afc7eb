#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "messaging/smart_wait.h"
#include "params/param_list.h"
#include "platform/event_loop.h"

namespace px3 {

// The session's wait for a reply and the slot the reply is left in. An awaited send counts one
// pending reply and waits; EndWait lowers the count and ends the wait when it reaches 0 (or when
// forced). A reply that arrives while one is pending stays in the slot until the request takes
// it; a reply that no request awaits is dropped.
class TReplyWait {
  public:
    explicit TReplyWait(NotificationTarget& target) : wait_(target) {}
    TReplyWait(const TReplyWait&) = delete;
    TReplyWait& operator=(const TReplyWait&) = delete;

    TSmartWait& SmartWait() { return wait_; }
    bool Waiting() const { return wait_.Waiting(); }

    // Empties the slot, counts one pending reply and waits until the wait is ended or the event
    // loop is asked to quit; either way no reply is pending afterwards.
    void Await();
    // Lowers the pending-reply count; ends the wait when it reaches 0, or when forced.
    void EndWait(bool force);
    // How often EndWait has been called, so that other waits can end with the reply wait.
    uint64_t EndWaitCount() const { return end_waits_; }

    // A reply arrived: ends the wait (not forced) and, when a reply was pending, keeps the input
    // items of the list in the slot.
    void Deliver(std::unique_ptr<TParamList> list);
    // Runs dispatch with one reply pending but no wait running, for received messages that are
    // dispatched directly (a blocking exchange). The slot is emptied first.
    void CollectReply(const std::function<void()>& dispatch);

    // Takes the slot's content as wire text, empty for none.
    std::string TakeText();
    // Takes the slot's content as a list, or nullptr when it holds no items.
    std::unique_ptr<TParamList> TakeList();

  private:
    void ClearSlot();

    TSmartWait wait_;
    int32_t pending_replies_ = 0;
    uint64_t end_waits_ = 0;
    // The slot holds the reply's own list when every item is an input item (its wire text read
    // back would give the same list), otherwise the wire text of its input items. Whole client
    // file sets travel this way, so the list is not written and read again without need.
    std::string slot_text_;
    std::unique_ptr<TParamList> slot_list_;
};

}  // namespace px3
