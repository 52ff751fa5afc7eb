#pragma once

#include <windows.h>

#include "ui/win32/window_support.h"

namespace px3::ui {

// The fonts of the windows, scaled to the system's DPI: 宋体 12 pixels with the GB2312
// character set, its bold form, and the headers' 黑体 48 pixels bold.
class UiFonts {
  public:
    explicit UiFonts(const DpiScale& scale);
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    HFONT Normal() const { return normal_; }
    HFONT Bold() const { return bold_; }
    HFONT Header() const { return header_; }

  private:
    HFONT normal_;
    HFONT bold_;
    HFONT header_;
};

// 宋体 of the given pixel height (at 96 DPI) and weight, GB2312 character set.
HFONT CreateSongFont(const DpiScale& scale, int height96, int weight);

}  // namespace px3::ui
