#pragma once

#include "platform/posix/loop_backend_posix.h"

namespace px3 {

// What the POSIX "notify" system call is asked: the loop whose poll is to watch the socket, and
// the watcher that turns what poll finds into events.
struct PollRegistration {
    PosixLoopBackend* backend;
    PollWatcher* watcher;
};

}  // namespace px3
