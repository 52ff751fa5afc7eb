/*
 * Drives the four-page maintenance wizard through the view and acts as the session's application.
 * The constructor routes every error the event loop catches to ShowError and wires the client
 * socket's events to the connection handlers. The destructor unhooks the error handler and, if
 * they were installed, the web constants, so nothing keeps pointing into a destroyed controller.
 * FormActivate has to run first: it installs the deciphered constants, fills the status panes and
 * placeholder texts, and shows page 0. page_ records the page shown and decides the Next and Prior
 * buttons' state and captions.
 */
#include "app/maintenance_controller.h"

#include <algorithm>

#include "app/app_texts.h"
#include "app/web_info_constants.h"
#include "base/exception.h"
#include "base/text.h"
#include "web/get_info_from_web.h"

namespace px3 {

namespace {

// Pages run from 0 to kLastPage, and Next on this page closes the window instead of advancing.
constexpr int kLastPage = 3;

// The session as the tool sets it up when its window is created.
void SetUpSession(TClientSocket& session) {
    session.SetPort(6000);
    session.SetCompression(acZLib);
    session.ApplicationVersion = "6";
    session.AutoLoginDlg = ltLoginNoDlg;
    session.ProgressBar = true;
    session.SetKeepAlivePing(1);
}

}  // namespace

MaintenanceController::MaintenanceController(EventLoop& loop, MaintenanceView& view,
                                             MaintenanceServices services)
    : loop_(loop), view_(view), services_(std::move(services)), client_socket_(loop, *this) {
    // The handler captures this, which is why the destructor clears it again.
    loop_.SetErrorHandler([this](std::exception_ptr error) { ShowError(error); });
    SetUpSession(client_socket_);
    client_socket_.OnConnect = [this](TClientSocket& sender) { ClientSocket1Connect(sender); };
    client_socket_.OnDisconnect = [this](TClientSocket& sender) {
        ClientSocket1Disconnect(sender);
    };
    client_socket_.OnReadProgress = [this](TClientSocket& sender, int32_t expected,
                                           int32_t received) {
        ClientSocket1ReadProgress(sender, expected, received);
    };
}

MaintenanceController::~MaintenanceController() {
    if (web_constants_installed_) {
        // The address of the member web_constants_ was installed, so it is withdrawn here before
        // the member is destroyed.
        InstallWebInfoConstants(nullptr);
    }
    loop_.SetErrorHandler({});
}

void MaintenanceController::FormActivate() {
    // The constants are installed before anything else so that later handlers find them. The flag
    // lets the destructor uninstall only what was actually installed.
    web_constants_ = DecipherWebConstants();
    InstallWebInfoConstants(&web_constants_);
    web_constants_installed_ = true;

    view_.SetText(Control::spVersion, std::string(texts::kVersion) + "C");
    view_.SetColor(Control::spVersion, ViewColor::Green);
    view_.SetColor(Control::spPath, ViewColor::Green);
    view_.SetText(Control::spPath, services_.files.ExecutableFolder());

    // A failure here, the service's Exception from the boot disk queries, ends FormActivate before
    // the title, the placeholders and page 0 are set.
    CollectMachineInfo();

    view_.SetText(Control::edtTitle, texts::kClientProductName);
    view_.SetText(Control::mmAppExeName, ToolFolder() + texts::kClientExeName);

    SubstitutePlaceholder(Control::lblWelcome, "%APPName%", texts::kClientProductName);
    SubstitutePlaceholder(Control::lblWelcomeFiles, "%APPName%", texts::kClientProductName);
    SubstitutePlaceholder(Control::lblFinish, "%APP%", texts::kProductShortName);
    SubstitutePlaceholder(Control::lblFetchHeader, "%APP%", texts::kProductShortName);
    SubstitutePlaceholder(Control::lblShortcutHeader, "%APP%", texts::kProductShortName);

    ShowPageAt(0);
}

void MaintenanceController::bbtnNextClick() {
    view_.Focus(Control::bbtnNext);
    view_.SetEnabled(Control::bbtnPrior, true);
    // This is checked before advancing, because on page 3 Next means Finish and closes the window.
    // Otherwise, for example, page 2 moves to 3 and the caption becomes Finish.
    if (page_ == kLastPage) {
        view_.Close();
        return;
    }
    ShowPageAt(page_ + 1);
    if (page_ == kLastPage) {
        view_.SetText(Control::bbtnNext, texts::kFinishCaption);
    }
}

void MaintenanceController::bbtnPriorClick() {
    // On page 0 the page stays where it is, and Prior is only disabled.
    if (page_ > 0) {
        ShowPageAt(page_ - 1);
    }
    view_.Focus(Control::bbtnNext);
    if (page_ == 0) {
        view_.SetEnabled(Control::bbtnPrior, false);
    } else if (page_ == kLastPage - 1) {
        view_.SetText(Control::bbtnNext, texts::kNextCaption);
    }
}

void MaintenanceController::bbtnCancelClick() {
    view_.Close();
}

void MaintenanceController::AddFinishedTask(const std::string& text) {
    // The duplicate check also runs over the blank separator entries, so an empty text is ignored
    // once any task is listed.
    const bool present = std::any_of(finished_tasks_.begin(), finished_tasks_.end(),
                                     [&](const std::string& line) { return SameText(line, text); });
    if (present) {
        return;
    }
    finished_tasks_.push_back(text);
    // Each task is followed by a blank entry. For example, "A" gives the entries "A" and "", and
    // the text "A\r\n\r\n".
    finished_tasks_.emplace_back();
    std::string lines;
    for (const std::string& line : finished_tasks_) {
        lines += line + "\r\n";
    }
    view_.SetText(Control::mmFinished, lines);
}

void MaintenanceController::CollectMachineInfo() {
    px3::CollectMachineInfo(services_.management, machine_info_);
}

void MaintenanceController::ShowError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

void MaintenanceController::Terminate() {
    // The flag is set before Close so that Terminated() is already true from then on.
    terminated_ = true;
    view_.Close();
}

void MaintenanceController::ShowMessage(const std::string& text) {
    view_.ShowMessageBox(text, texts::kAppTitle, MessageIcon::None, MessageButtons::Ok);
}

void MaintenanceController::HandleException(const std::exception& error) {
    std::string text = error.what();
    // Bytes are compared as unsigned. "Failed" ends in 'd' and gets a dot, while a text ending in
    // '.', '!', ')' or a blank does not. A trailing byte of 0x80 or above, such as part of a GBK
    // character, also gets one.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    view_.ShowMessageBox(text, texts::kAppTitle, MessageIcon::Stop, MessageButtons::Ok);
}

void MaintenanceController::ProcessMessages() {
    loop_.ProcessPending();
}

std::string MaintenanceController::ExeName() const {
    return services_.files.ExecutablePath();
}

void MaintenanceController::ShowPageAt(int page) {
    page_ = page;
    view_.ShowPage(page);
}

std::string MaintenanceController::ToolFolder() const {
    std::string folder = services_.files.ExecutableFolder();
    // An empty folder becomes "\" alone, and a folder already ending in either separator is left
    // as it is.
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
        folder += '\\';
    }
    return folder;
}

void MaintenanceController::SubstitutePlaceholder(Control control, std::string_view placeholder,
                                                  std::string_view value) {
    std::string text = view_.Text(control);
    // Only the first occurrence is replaced, matched exactly. When the placeholder is absent, the
    // control's text is not written back.
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
        view_.SetText(control, text);
    }
}

}  // namespace px3
