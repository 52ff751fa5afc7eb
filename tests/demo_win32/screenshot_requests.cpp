/*
 * Asks the walk's script for a screenshot and waits for it. After settle_ms, Take writes
 * NAME.request with the left, top, width and height of the rectangle around the windows, then
 * blocks until NAME.done exists.
 */
#include "demo_win32/screenshot_requests.h"

#include <fstream>

#include "demo_win32/walk_support.h"
#include "win32_driver/product_process.h"

namespace px3::demo {

void ScreenshotRequests::Take(const std::string& name, std::initializer_list<HWND> windows,
                              DWORD settle_ms) const {
    Sleep(settle_ms);
    RECT around{};
    for (HWND window : windows) {
        RECT rect{};
        GetWindowRect(window, &rect);
        // UnionRect ignores the empty starting rectangle, so a single window at 0,0,800,600 gives
        // "0 0 800 600".
        UnionRect(&around, &around, &rect);
    }
    std::ofstream(folder_ / (name + ".request"))
        << around.left << ' ' << around.top << ' ' << around.right - around.left << ' '
        << around.bottom - around.top << '\n';
    const std::filesystem::path done = folder_ / (name + ".done");
    Require(uitest::WaitUntil([&] { return std::filesystem::exists(done); }),
            "the screenshot " + name + " was not taken");
}

}  // namespace px3::demo
