#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace px3 {

// The controls of the main window that the wizard's logic reads or changes, by their component
// names.
enum class Control {
    // The button bar.
    bbtnPrior,
    bbtnNext,
    bbtnCancel,
    // The status bar's panes.
    spVersion,
    spPath,
    // Texts with placeholders, filled when the window is first shown.
    lblWelcome,
    lblWelcomeFiles,
    lblFinish,
    lblFetchHeader,
    lblShortcutHeader,
    // The fetch page.
    bbtnConnectToServer,
    lblConnectionStatus,
    rgChoose,
    gbFile,
    edtRemotePath,
    beRemoteFileName,
    edtLocalPath,
    edtLocalFileName,
    btnGetRomoteFile,
    // The shortcut page.
    edtTitle,
    mmAppExeName,
    bbtnCreateShortcut,
    // The finish page's completed-task list.
    mmFinished,
};

// Colours the logic gives controls: of their text (green panes) or of their background (the
// local file name box, which looks disabled while it is).
enum class ViewColor { Green, WindowBackground, ButtonFace };

enum class MessageIcon { None, Information, Question, Exclamation, Stop };
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No, Cancel };

// What the main window presents of the wizard, and the dialogs it shows for it. The window holds
// no logic: it shows what it is told and forwards its events to the controller's handlers.
class MaintenanceView {
  public:
    virtual ~MaintenanceView() = default;

    virtual std::string Text(Control control) const = 0;
    virtual void SetText(Control control, const std::string& text) = 0;
    virtual void SetEnabled(Control control, bool enabled) = 0;
    virtual void SetColor(Control control, ViewColor color) = 0;
    virtual void Focus(Control control) = 0;

    // The wizard's pages, 0 to 3 (welcome, fetch, shortcut, finish).
    virtual void ShowPage(int page) = 0;
    // The chosen option of rgChoose: 0 whole client, 1 single file.
    virtual int ChosenOption() const = 0;

    virtual int32_t ProgressTotal() const = 0;
    virtual void SetProgressTotal(int32_t total) = 0;
    virtual void SetProgressPosition(int32_t position) = 0;

    // A modal message box.
    virtual MessageResult ShowMessageBox(const std::string& text, const std::string& caption,
                                         MessageIcon icon, MessageButtons buttons) = 0;
    // The masked input dialog: true, and value replaced, when it is confirmed.
    virtual bool PasswordQuery(const std::string& caption, const std::string& prompt,
                               std::string& value) = 0;

    // The remote file chooser: its list, shown modally (true for OK), and the chosen entry
    // (empty when none is selected).
    virtual void SetChooserEntries(const std::vector<std::string>& entries) = 0;
    virtual bool ShowChooser() = 0;
    virtual std::string ChosenEntry() const = 0;

    // Closes the main window, which ends the program.
    virtual void Close() = 0;
};

}  // namespace px3
