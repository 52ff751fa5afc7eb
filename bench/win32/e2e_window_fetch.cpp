// Usage: bench_e2e_window_fetch PORT [RUNS]
// The wizard's whole-client fetch through the product's windows: the product started in a client
// folder of its own (ui_clients/e2e_fetch of the working folder) whose Connection.ini names our
// central server on the loopback PORT; the password given, connected, then the fetch timed from
// the click on "提取" to the success box, the question between them answered at once. One fetch
// first, unmeasured; then RUNS fetches that replace the files. Prints medians in milliseconds:
//   window_fetch_ms=T question_ms=Q progress_update_ms=P own_progress_update_ms=O
// T from the click to the success box, Q from the click to the question box, P the time of one
// progress report as the product's bar shows it (driven from here, once the fetches are done),
// O the same on a bar of this process.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/maintenance_password.h"
#include "median.h"
#include "ui/win32/control_ids.h"
#include "win32_driver/product_process.h"
#include "win32_driver/window_probe.h"

namespace {

namespace ids = px3::ui_ids;
using namespace px3::uitest;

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

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_e2e_window_fetch: %s\n", what);
    std::exit(1);
}

// A message box of the product, looked for every 5 ms: finer looks cost the product time, since
// every look at another process's windows is a call into the Wine server.
HWND AwaitBox(ProductProcess& product) {
    const double give_up = NowMs() + 300000;
    while (NowMs() < give_up) {
        if (product.ShowsMessageBox()) {
            return product.WaitForMessageBox(0);
        }
        Sleep(5);
    }
    Fail("no message box");
}

struct Timing {
    double question = 0;
    double total = 0;
};

Timing FetchWholeClient(ProductProcess& product, HWND main) {
    Timing timing;
    const double start = NowMs();
    Click(Descendant(main, ids::btnGetRomoteFile));
    HWND box = AwaitBox(product);
    timing.question = NowMs() - start;
    AnswerMessageBox(box, IDYES);
    while (IsWindow(box)) {
        Sleep(5);
    }
    box = AwaitBox(product);
    timing.total = NowMs() - start;
    if (ReadMessageBox(box).icon != px3::MessageIcon::Information) {
        Fail("the fetch did not succeed");
    }
    AnswerMessageBox(box, IDOK);
    while (IsWindow(box)) {
        Sleep(5);
    }
    return timing;
}

// The time of one progress report as the main window shows it (the position set, the bar painted
// at once) on this bar.
double ProgressUpdateMs(HWND bar) {
    constexpr int kUpdates = 500;
    SendMessageA(bar, PBM_SETRANGE32, 0, kUpdates);
    const double start = NowMs();
    for (int position = 1; position <= kUpdates; ++position) {
        SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return (NowMs() - start) / kUpdates;
}

// The same on a bar of the product's size in a window of this process: the painting alone, without
// the product's window around it and the calls across processes.
double OwnProgressUpdateMs() {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    HWND window = CreateWindowExA(0, "STATIC", "progress", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  460, 370, nullptr, nullptr, nullptr, nullptr);
    HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 287, 460, 18,
                               window, nullptr, nullptr, nullptr);
    const double each = ProgressUpdateMs(bar);
    DestroyWindow(window);
    return each;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_e2e_window_fetch PORT [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    ClientFolder folder("e2e_fetch");
    folder.WriteConnectionSettings(std::atoi(argv[1]));
    ProductProcess product(folder);
    HWND main = product.MainWindow();
    if (main == nullptr) {
        Fail("no main window");
    }
    Click(Descendant(main, ids::bbtnNext));
    Click(Descendant(main, ids::bbtnConnectToServer));
    HWND dialog = product.WaitForWindow(ids::kPasswordQueryClass, nullptr);
    if (dialog == nullptr) {
        Fail("no password dialog");
    }
    TypeText(GetDlgItem(dialog, ids::kPasswordEdit), px3::MaintenancePassword());
    PressKey(GetDlgItem(dialog, ids::kPasswordEdit), VK_RETURN);
    if (!WaitUntil([&] { return IsWindowEnabled(Descendant(main, ids::btnGetRomoteFile)); })) {
        Fail("not connected");
    }
    FetchWholeClient(product, main);
    std::vector<double> question, total;
    for (int run = 0; run < runs; ++run) {
        const Timing timing = FetchWholeClient(product, main);
        question.push_back(timing.question);
        total.push_back(timing.total);
    }
    std::printf(
        "window_fetch_ms=%.1f question_ms=%.1f progress_update_ms=%.3f "
        "own_progress_update_ms=%.3f\n",
        Median(total), Median(question), ProgressUpdateMs(Descendant(main, ids::Progress)),
        OwnProgressUpdateMs());
    return 0;
}
