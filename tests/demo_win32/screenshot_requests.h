#pragma once

#include <windows.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace px3::demo {

// Pictures of the screen taken by the script that runs the walk: a request file NAME.request
// names the screen's rectangle, and the script answers with NAME.done once it has taken it.
class ScreenshotRequests {
  public:
    explicit ScreenshotRequests(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The rectangle around the windows, once they have had settle_ms to paint.
    void Take(const std::string& name, std::initializer_list<HWND> windows,
              DWORD settle_ms = 700) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace px3::demo
