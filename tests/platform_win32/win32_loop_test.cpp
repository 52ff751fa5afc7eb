// How the loop's waits meet the rest of a Windows program's message queue: the quit message,
// dialogs that run their own message loop, ordinary windows, messages sent from elsewhere, and
// errors raised inside window procedures.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/event_loop.h"

namespace px3 {
namespace {

constexpr char kWindowClass[] = "Px3LoopTestWindow";
constexpr UINT kThrowMessage = WM_USER + 0x101;
// Messages of the recording window; WM_USER + 1 is the loop's wake-up message, which every
// filtered wait dispatches whatever its window.
constexpr UINT kFirst = WM_USER + 0x11;

// An ordinary top-level window (hidden) that records what its procedure receives.
class RecordingWindow {
  public:
    explicit RecordingWindow(EventLoop& loop) : loop_(loop) {
        static const ATOM registered = [] {
            WNDCLASSA window_class{};
            window_class.lpfnWndProc = Procedure;
            window_class.hInstance = GetModuleHandleA(nullptr);
            window_class.lpszClassName = kWindowClass;
            return RegisterClassA(&window_class);
        }();
        EXPECT_NE(registered, 0);
        handle = CreateWindowExA(0, kWindowClass, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RecordingWindow() { DestroyWindow(handle); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND handle = nullptr;
    std::vector<UINT> received;
    std::string copied;
    bool waiting = false;
    bool copied_while_waiting = false;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT number, WPARAM wparam, LPARAM lparam) {
        auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self == nullptr) {
            return DefWindowProcA(window, number, wparam, lparam);
        }
        if (number == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            self->copied.assign(static_cast<const char*>(data->lpData), data->cbData);
            self->copied_while_waiting = self->waiting;
            return 0;
        }
        if (number >= kFirst && number < kFirst + 0x10) {
            self->received.push_back(number);
            return 0;
        }
        if (number == kThrowMessage) {
            self->loop_.RunGuarded([] { throw std::runtime_error("raised in a window"); });
            return 0;
        }
        return DefWindowProcA(window, number, wparam, lparam);
    }

    EventLoop& loop_;
};

class Win32LoopTest : public ::testing::Test {
  protected:
    EventLoop loop;
    NotificationTarget target{loop};
    RecordingWindow window{loop};
};

TEST_F(Win32LoopTest, AQuitMessageEndsAFilteredWaitAndEveryRunAfterIt) {
    target.SetHandler([](const LoopMessage&) { PostQuitMessage(0); });
    target.Post(0x0500);

    EXPECT_FALSE(loop.PumpTargetUntil(target, [] { return false; }));
    EXPECT_TRUE(loop.QuitRequested());
    loop.Run();
}

// The wait takes only its target's messages: those of an ordinary window stay queued in their
// order, even when they come before, between and after the target's, and arrive after it.
TEST_F(Win32LoopTest, AnOrdinaryWindowsMessagesWaitInOrderUntilTheFilteredWaitEnds) {
    bool done = false;
    target.SetHandler([&](const LoopMessage& message) {
        if (message.number == 0x0500) {
            PostMessageA(window.handle, kFirst + 2, 0, 0);
        }
        done = message.number == 0x0501;
    });
    PostMessageA(window.handle, kFirst, 0, 0);
    target.Post(0x0500);
    PostMessageA(window.handle, kFirst + 1, 0, 0);
    target.Post(0x0501);

    EXPECT_TRUE(loop.PumpTargetUntil(target, [&] { return done; }));
    EXPECT_TRUE(window.received.empty());

    loop.ProcessPending();
    EXPECT_EQ(window.received, (std::vector<UINT>{kFirst, kFirst + 1, kFirst + 2}));
}

// CPU time of the process so far, in milliseconds.
double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ms = [](const FILETIME& time) {
        return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime) /
               10000.0;
    };
    return ms(kernel) + ms(user);
}

// Messages that a filtered wait leaves queued do not wake it: it sleeps until its own message
// comes instead of spinning over them.
TEST_F(Win32LoopTest, AFilteredWaitSleepsWhileOtherMessagesWaitInTheQueue) {
    PostMessageA(window.handle, kFirst, 0, 0);
    NotificationTarget other(loop);
    other.Post(0x0600);
    std::atomic<bool> posted{false};
    bool done = false;
    target.SetHandler([&](const LoopMessage&) { done = true; });
    std::thread late([&] {
        Sleep(500);
        posted = true;
        target.Post(0x0500);
    });
    const double cpu_before = ProcessCpuMs();

    EXPECT_TRUE(loop.PumpTargetUntil(target, [&] { return done; }));
    const double cpu_used = ProcessCpuMs() - cpu_before;
    late.join();

    EXPECT_TRUE(posted);
    EXPECT_LT(cpu_used, 150.0) << "the wait spun over the queued messages";
    EXPECT_TRUE(window.received.empty());
}

// A message box runs its own message loop; the loop's timers tick in it all the same, as the
// session's keep-alive must while the tool shows a message.
TEST_F(Win32LoopTest, TimersTickWhileADialogRunsItsOwnMessageLoop) {
    int ticks = 0;
    int ticks_in_box = 0;
    bool in_box = false;
    Timer timer(loop, [&] {
        ++ticks;
        ticks_in_box += in_box ? 1 : 0;
        if (ticks == 3) {
            const HWND box = FindWindowA("#32770", "Px3 loop test");
            EXPECT_NE(box, nullptr);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        if (ticks == 100) {
            loop.Quit();  // the box never closed: fail instead of waiting for ever
        }
    });
    target.SetHandler([&](const LoopMessage&) {
        in_box = true;
        MessageBoxA(nullptr, "A box that the timer closes", "Px3 loop test", MB_OK);
        in_box = false;
        loop.Quit();
    });
    timer.Start(50);
    target.Post(0x0500);

    loop.Run();

    EXPECT_EQ(ticks_in_box, 3);
}

// A message sent by another thread or program (here: copy-data from another thread, which the
// system delivers exactly as it delivers one from another process) does not wait in the queue:
// the system hands it to the window's procedure inside the next look at the queue, so it runs
// in the middle of a filtered wait, and the sender gets its answer without waiting for the end
// of the wait.
TEST_F(Win32LoopTest, CopyDataSentDuringAFilteredWaitIsHandledInsideTheWait) {
    const std::string text = "{\"InfoType\":\"IP\"}";
    LRESULT answer = -1;
    std::atomic<bool> answered{false};
    std::thread sender;
    target.SetHandler([&](const LoopMessage& message) {
        if (message.number == 0x0500) {
            sender = std::thread([&] {
                COPYDATASTRUCT data{};
                data.cbData = static_cast<DWORD>(text.size());
                data.lpData = const_cast<char*>(text.data());
                answer =
                    SendMessageA(window.handle, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
                answered = true;
                target.Post(0x0501);
            });
        }
    });
    target.Post(0x0500);
    window.waiting = true;

    EXPECT_TRUE(loop.PumpTargetUntil(target, [&] { return answered && !window.copied.empty(); }));
    window.waiting = false;
    sender.join();

    EXPECT_EQ(window.copied, text);
    EXPECT_TRUE(window.copied_while_waiting);
    EXPECT_EQ(answer, 0);
}

TEST_F(Win32LoopTest, AnErrorInAWindowProcedureTakesTheLoopsErrorRoute) {
    PostMessageA(window.handle, kThrowMessage, 0, 0);
    EXPECT_THROW(loop.ProcessPending(), std::runtime_error);

    std::vector<std::string> errors;
    loop.SetErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    });
    PostMessageA(window.handle, kThrowMessage, 0, 0);
    PostMessageA(window.handle, kFirst, 0, 0);
    loop.ProcessPending();

    EXPECT_EQ(errors, (std::vector<std::string>{"raised in a window"}));
    EXPECT_EQ(window.received, (std::vector<UINT>{kFirst}));
}

}  // namespace
}  // namespace px3
