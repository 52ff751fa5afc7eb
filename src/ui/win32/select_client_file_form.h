#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "ui/win32/ui_fonts.h"
#include "ui/win32/window_support.h"

namespace px3::ui {

// The remote file chooser: a list of the server's client files, "确定" once an entry is chosen,
// "取消". Created hidden at program start and shown modally, centred on the screen, each time a
// file is to be chosen.
class TSelectClientFileForm {
  public:
    TSelectClientFileForm(EventLoop& loop, HWND owner);
    ~TSelectClientFileForm();
    TSelectClientFileForm(const TSelectClientFileForm&) = delete;
    TSelectClientFileForm& operator=(const TSelectClientFileForm&) = delete;

    HWND Handle() const { return window_; }

    void SetEntries(const std::vector<std::string>& entries);
    // Shows the window modally: true when it closed with OK.
    bool ShowModal();
    // The selected entry's text, empty when none is selected.
    std::string SelectedEntry() const;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void CreateControls();
    void lbClientFilesClick();
    void btnOkClick();
    void Button2Click();
    void FormClose(bool ok);

    EventLoop& loop_;
    DpiScale scale_;
    HFONT font_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND ok_ = nullptr;
    bool closed_ = false;
    bool result_ok_ = false;
};

}  // namespace px3::ui
