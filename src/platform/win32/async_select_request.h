#pragma once

#include <winsock2.h>

namespace px3 {

// What the Windows "notify" system call is asked: the window that the socket's notifications
// are posted to, their message number and the events wanted (WSAAsyncSelect).
struct AsyncSelectRequest {
    HWND window;
    UINT message;
    long events;
};

}  // namespace px3
