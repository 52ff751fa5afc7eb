/*
 * Implements the POSIX loop: a mutex-guarded deque of target and message entries plus a
 * non-blocking pipe, whose read end Wait polls together with every watched descriptor. Helper
 * threads post through the shared mailbox, which queues and then writes a byte to the pipe; the
 * loop thread's own Post only queues, as it is not blocked then. DispatchQueued first polls
 * without waiting, so watchers can queue what their descriptors report, and then delivers passing
 * entries in queue order.
 */
#include "platform/posix/loop_backend_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "base/exception.h"

namespace px3 {

// Non-blocking ends keep Wake from blocking on a full pipe and let DrainWake stop once the pipe is
// empty.
PosixMailbox::PosixMailbox() {
    if (pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw Exception("Can't create the event loop's wake-up pipe");
    }
}

// A ThreadPoster held by a helper thread keeps the mailbox and its pipe alive after the backend is
// gone; what it posts then is queued and never taken.
PosixMailbox::~PosixMailbox() {
    close(pipe_[0]);
    close(pipe_[1]);
}

// Queuing before waking makes sure the woken loop finds the entry.
void PosixMailbox::Post(TargetId target, const LoopMessage& message) {
    PostLocal(target, message);
    Wake();
}

void PosixMailbox::PostLocal(TargetId target, const LoopMessage& message) {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(Entry{target, message});
}

namespace {

// Without a filter every entry passes; with one, the target's entries and wake-up messages of
// every target pass.
bool Passes(const PosixMailbox::Entry& entry, std::optional<TargetId> only) {
    return !only || entry.target == *only || entry.message.number == kWakeUpMessage;
}

}  // namespace

// Entries ahead of the one taken that do not pass stay queued in their order.
std::optional<PosixMailbox::Entry> PosixMailbox::TakeFirst(std::optional<TargetId> only) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = std::find_if(queue_.begin(), queue_.end(),
                                    [&](const Entry& entry) { return Passes(entry, only); });
    if (found == queue_.end()) {
        return std::nullopt;
    }
    Entry entry = *found;
    queue_.erase(found);
    return entry;
}

bool PosixMailbox::Holds(std::optional<TargetId> only) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const Entry& entry) { return Passes(entry, only); });
}

// Removes every queued entry for the target, so nothing reaches a target after its removal.
void PosixMailbox::DropTarget(TargetId target) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(queue_, [&](const Entry& entry) { return entry.target == target; });
}

void PosixMailbox::Wake() {
    // Only write(2): this runs in signal handlers too. A full pipe wakes the loop already.
    const char byte = 1;
    // The result is ignored because a failure on a full pipe leaves unread bytes that wake poll
    // anyway.
    [[maybe_unused]] const ssize_t written = write(pipe_[1], &byte, 1);
}

void PosixMailbox::DrainWake() {
    // Reads until the pipe is empty so the next poll can sleep again; many wakes fold into one.
    char buffer[64];
    while (read(pipe_[0], buffer, sizeof buffer) > 0) {
    }
}

bool PosixLoopBackend::Post(TargetId target, const LoopMessage& message) {
    mailbox_->PostLocal(target, message);
    return true;
}

bool PosixLoopBackend::DispatchQueued(std::optional<TargetId> only) {
    Poll(0);
    bool dispatched = false;
    // Checked before each entry, so a handler's pending error or a Quit stops delivery with the
    // rest left queued.
    while (!core_.HasPendingError() && !core_.QuitRequested()) {
        const std::optional<PosixMailbox::Entry> entry = mailbox_->TakeFirst(only);
        if (!entry) {
            break;
        }
        dispatched = true;
        core_.Deliver(entry->target, entry->message);
    }
    return dispatched;
}

void PosixLoopBackend::Wait(std::optional<TargetId> only, std::int64_t timeout_ms) {
    // What a timer tick posted after the last dispatch is already queued: no sleep for it.
    Poll(mailbox_->Holds(only) ? 0 : timeout_ms);
}

void PosixLoopBackend::Unwatch(PollWatcher& watcher) {
    std::erase(watchers_, &watcher);
}

void PosixLoopBackend::Poll(std::int64_t timeout_ms) {
    // The pipe is always at index 0, and the watcher at polled[i] is at fds[i + 1].
    std::vector<pollfd> fds{pollfd{mailbox_->WakeFd(), POLLIN, 0}};
    std::vector<PollWatcher*> polled;
    for (PollWatcher* watcher : watchers_) {
        // A watcher that wants no events is left out, so an idle socket never ends the wait.
        if (const short events = watcher->PollEvents(); events != 0) {
            fds.push_back(pollfd{watcher->PollFd(), events, 0});
            polled.push_back(watcher);
        }
    }
    const int timeout =
        timeout_ms < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeout_ms, INT_MAX));
    // On timeout, error or interruption nothing is drained or reported.
    if (poll(fds.data(), fds.size(), timeout) <= 0) {
        return;
    }
    if (fds[0].revents != 0) {
        mailbox_->DrainWake();
    }
    // Watchers only queue events here; no handler runs, so none can unwatch meanwhile.
    for (std::size_t i = 0; i < polled.size(); ++i) {
        if (fds[i + 1].revents != 0) {
            polled[i]->OnPollReady(fds[i + 1].revents);
        }
    }
}

std::unique_ptr<LoopBackend> CreateLoopBackend(LoopCore& core) {
    return std::make_unique<PosixLoopBackend>(core);
}

}  // namespace px3
