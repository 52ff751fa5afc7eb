// start_to_welcome: the time from starting the product until its welcome page is on the screen,
// as a ratio to the same time for a minimal window program of ours, both measured here in one run.
// A program counts as shown when the screen shows its first painted colour at a point inside its
// window: the welcome page's picture for the product, the whole client area for the minimal
// program. The product's time is also split at the moment its main window exists.
//
// Usage: bench_start_to_welcome PRODUCT.EXE MINIMAL.EXE [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "median.h"
#include "ui/win32/control_ids.h"

namespace {

constexpr COLORREF kFirstPaint = RGB(12, 40, 110);
constexpr DWORD kTimeoutMs = 60000;

double NowMs() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Search {
    DWORD process;
    const char* windowClass;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<Search*>(lparam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (process == search->process && IsWindowVisible(window) &&
        std::string(name) == search->windowClass) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK MatchId(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<std::pair<int, HWND>*>(lparam);
    if (GetDlgCtrlID(window) == search->first) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

// The window's descendant with this control identifier, or the window itself for 0.
HWND Descendant(HWND window, int id) {
    if (id == 0) {
        return window;
    }
    std::pair<int, HWND> search{id, nullptr};
    EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// Whether the screen shows the first painted colour at (x, y) of the window's client area.
bool Painted(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return color == kFirstPaint;
}

struct Timing {
    double windowMs = 0;
    double shownMs = 0;
};

// Starts the program, waits until the painted point shows, and ends the program.
Timing Measure(const std::string& exe, const char* windowClass, int paintedId) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string line = "\"" + exe + "\"";
    const double start = NowMs();
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        std::fprintf(stderr, "cannot start %s\n", exe.c_str());
        std::exit(1);
    }
    Timing timing;
    Search search{info.dwProcessId, windowClass, nullptr};
    HWND painted = nullptr;
    while (NowMs() - start < kTimeoutMs) {
        if (search.found == nullptr) {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr) {
                timing.windowMs = NowMs() - start;
                painted = Descendant(search.found, paintedId);
            }
        }
        if (painted != nullptr && Painted(painted, 2, 1)) {
            timing.shownMs = NowMs() - start;
            break;
        }
        Sleep(1);
    }
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    if (timing.shownMs == 0) {
        std::fprintf(stderr, "%s: nothing shown within %lu ms\n", exe.c_str(), kTimeoutMs);
        std::exit(1);
    }
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_start_to_welcome PRODUCT.EXE MINIMAL.EXE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
    // One start of each first, unmeasured: the first start of a program under Wine loads more.
    Measure(argv[1], px3::ui_ids::kMainFormClass, px3::ui_ids::imgWelcome);
    Measure(argv[2], "Px3MinimalWindow", 0);
    std::vector<double> productWindow, productShown, minimalShown;
    for (int run = 0; run < runs; ++run) {
        const Timing product =
            Measure(argv[1], px3::ui_ids::kMainFormClass, px3::ui_ids::imgWelcome);
        productWindow.push_back(product.windowMs);
        productShown.push_back(product.shownMs);
        minimalShown.push_back(Measure(argv[2], "Px3MinimalWindow", 0).shownMs);
    }
    const double ratio = Median(productShown) / Median(minimalShown);
    std::printf(
        "product: main window after %.0f ms, welcome page shown after %.0f ms (medians of %d)\n",
        Median(productWindow), Median(productShown), runs);
    std::printf("minimal window program: shown after %.0f ms\n", Median(minimalShown));
    std::printf("start_to_welcome: ratio=%.2f goal<=2\n", ratio);
    return 0;
}
