/*
 * Keeps the session's count of pending replies and the slot where a reply is left. Await and
 * CollectReply empty the slot and raise the count before the reply can be dispatched. Deliver,
 * called from message handling, ends the wait and fills the slot only while a reply is pending.
 * TakeText or TakeList then empties the slot for the request.
 */
#include "messaging/reply_wait.h"

#include <utility>

namespace px3 {

void TReplyWait::Await() {
    ClearSlot();
    ++pending_replies_;
    wait_.Wait();
    // Reset to 0 however the wait ended, whether by EndWait or by a quit, so a reply that comes
    // later is dropped.
    pending_replies_ = 0;
}

void TReplyWait::EndWait(bool force) {
    ++end_waits_;
    if (pending_replies_ > 0) {
        --pending_replies_;
    }
    if (force || pending_replies_ == 0) {
        wait_.StopWait();
    }
}

void TReplyWait::Deliver(std::unique_ptr<TParamList> list) {
    // Read before EndWait lowers the count, which may drop it to 0.
    const bool awaited = pending_replies_ > 0;
    EndWait(false);
    if (!awaited) {
        return;
    }
    bool inputOnly = true;
    for (int32_t i = 0; i < list->Count() && inputOnly; ++i) {
        inputOnly = list->Items(i).IsInput();
    }
    if (inputOnly) {
        slot_list_ = std::move(list);
        slot_text_.clear();
    } else {
        slot_text_ = list->GetWireText(true);
        slot_list_.reset();
    }
}

void TReplyWait::CollectReply(const std::function<void()>& dispatch) {
    ClearSlot();
    pending_replies_ = 1;
    try {
        dispatch();
    } catch (...) {
        // Reset on the exceptional path too, so a failing dispatch leaves no reply pending for
        // later messages.
        pending_replies_ = 0;
        throw;
    }
    pending_replies_ = 0;
}

std::string TReplyWait::TakeText() {
    if (slot_list_) {
        const std::unique_ptr<TParamList> list = std::move(slot_list_);
        return list->GetWireText(true);
    }
    return std::exchange(slot_text_, std::string());
}

std::unique_ptr<TParamList> TReplyWait::TakeList() {
    if (slot_list_) {
        std::unique_ptr<TParamList> list = std::move(slot_list_);
        // An empty list counts as no reply, as does empty text below.
        return list->Count() > 0 ? std::move(list) : nullptr;
    }
    const std::string text = std::exchange(slot_text_, std::string());
    return text.empty() ? nullptr : TParamList::CreateFromWireText(text);
}

void TReplyWait::ClearSlot() {
    std::string().swap(slot_text_);
    slot_list_.reset();
}

}  // namespace px3
