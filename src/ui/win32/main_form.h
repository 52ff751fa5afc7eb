#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/maintenance_controller.h"
#include "app/maintenance_view.h"
#include "platform/event_loop.h"
#include "ui/win32/select_client_file_form.h"
#include "ui/win32/ui_fonts.h"
#include "ui/win32/window_support.h"

namespace px3::ui {

// The main window: the four wizard pages (without tabs), the button bar and the status bar. It
// shows what the controller tells it and forwards every event to the controller's handler of the
// same name, through the event loop's guard so that failures reach the controller's error
// display. Closing it, by any way, ends the program's event loop.
class TMainForm final : public MaintenanceView {
  public:
    // The window is created hidden; owner is the application's hidden window.
    TMainForm(EventLoop& loop, HWND owner);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    HWND Handle() const { return window_; }
    // The controller that the window's events go to (nullptr: none), and the chooser it shows.
    void Attach(MaintenanceController* controller, TSelectClientFileForm* chooser);
    void Show(int showCommand);

    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    void SetEnabled(Control control, bool enabled) override;
    void SetColor(Control control, ViewColor color) override;
    void Focus(Control control) override;
    void ShowPage(int page) override;
    int ChosenOption() const override;
    int32_t ProgressTotal() const override;
    void SetProgressTotal(int32_t total) override;
    void SetProgressPosition(int32_t position) override;
    MessageResult ShowMessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) override;
    bool PasswordQuery(const std::string& caption, const std::string& prompt,
                       std::string& value) override;
    void SetChooserEntries(const std::vector<std::string>& entries) override;
    bool ShowChooser() override;
    std::string ChosenEntry() const override;
    void Close() override;

  private:
    static constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::mmFinished) + 1;

    // Building the window (main_form_layout.cpp).
    void CreateControls();
    void CreateButtonBar();
    void CreateStatusBar();
    void CreateWelcomePage(HWND page);
    void CreateFetchPage(HWND page);
    void CreateFetchFileGroup(HWND page);
    void CreateShortcutPage(HWND page);
    void CreateFinishPage(HWND page);
    HWND Child(HWND parent, const ChildLayout& layout, HFONT font = nullptr);
    HWND Label(HWND parent, const char* text, int id, int left, int top, HFONT font = nullptr);
    void Name(Control control, HWND window);

    // Events and drawing (main_form.cpp).
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
    void OnCommand(int id, int code);
    LRESULT DefaultButtonId() const;
    LRESULT ControlColor(UINT message, HDC dc, HWND control);
    void DrawRedButton(const DRAWITEMSTRUCT& item) const;
    void OnCopyData(const COPYDATASTRUCT* data);
    void Forward(const std::function<void(MaintenanceController&)>& handler);
    int ProgressFillWidth(int32_t position) const;
    HWND Of(Control control) const { return controls_[static_cast<std::size_t>(control)]; }

    EventLoop& loop_;
    DpiScale scale_;
    UiFonts fonts_{scale_};
    HWND window_ = nullptr;
    std::array<HWND, 4> pages_{};
    std::array<HWND, kControlCount> controls_{};
    HWND remoteFileButton_ = nullptr;
    HWND wholeClientOption_ = nullptr;
    HWND singleFileOption_ = nullptr;
    HWND progress_ = nullptr;
    // The width of the progress bar's filled part when it was last set, -1 when unknown.
    int paintedProgressFill_ = -1;
    // Labels that size themselves to their text.
    std::set<Control> labels_;
    std::set<Control> greenText_;
    COLORREF localNameBackground_;
    MaintenanceController* controller_ = nullptr;
    TSelectClientFileForm* chooser_ = nullptr;
    bool activated_ = false;
};

}  // namespace px3::ui
