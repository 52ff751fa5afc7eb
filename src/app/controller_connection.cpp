/*
 * The connect button asks for the maintenance password until it is verified, then, only when the
 * socket is inactive, reads and validates Connection.ini, looks up the server address and
 * configures the socket before toggling it. The socket's connect and disconnect events swap the
 * button caption and status line and enable or disable the fetch controls together, and read
 * progress drives the progress bar.
 */
#include "app/app_texts.h"
#include "app/maintenance_controller.h"
#include "app/maintenance_password.h"
#include "app/web_info_constants.h"
#include "base/exception.h"
#include "base/text.h"

// The connect button of the fetch page and the session's events that the page follows.

namespace px3 {

void MaintenanceController::bbtnConnectToServerClick() {
    // Once verified, password_verified_ stays true, so later clicks skip the prompt.
    if (!password_verified_ && !AskVerifiedPassword()) {
        return;
    }
    if (!client_socket_.Active()) {
        // Settings are read afresh on each connect, so edits to Connection.ini apply to the next
        // connection; a bad file throws before the socket is touched.
        const ConnectionSettings settings =
            ReadConnectionSettings(services_.profileReader, services_.files.ExecutableFolder());
        if (!ConfigureConnection(settings)) {
            throw Exception(texts::kNetworkProblem);
        }
    }
    // The same button disconnects when the socket is already active.
    client_socket_.SetActive(!client_socket_.Active());
}

bool MaintenanceController::AskVerifiedPassword() {
    std::string value;
    if (view_.PasswordQuery(texts::kPasswordCaption, texts::kPasswordPrompt, value) &&
        UpperCaseAscii(value) == MaintenancePassword()) {
        password_verified_ = true;
    }
    // Also true when an earlier call already verified the password.
    return password_verified_;
}

bool MaintenanceController::ConfigureConnection(const ConnectionSettings& settings) {
    client_socket_.SetPort(settings.ServerPort);
    client_socket_.ApplicationName = settings.SDName;
    client_socket_.UserName = texts::kAppTitle;
    client_socket_.Password = settings.ServerPwd;
    const ServerIpLookupInput input{settings.NetType, settings.ServerName,
                                    machine_info_.DeviceSerial};
    // A failed lookup returns false, which the caller turns into the kNetworkProblem exception.
    const ServerIpLookupResult found = services_.serverIpLookup(
        input, web_constants_.ServiceBaseAddress, kLookupPasswordDigits, bbtnConnectToServerTag_);
    if (!found.Succeeded) {
        return false;
    }
    if (found.IsHostName) {
        client_socket_.SetHost(found.Server);
    } else {
        // The looked-up address must be what the session connects to: a host name left from an
        // earlier connection on a local network would be used before it.
        client_socket_.SetHost("");
        client_socket_.SetAddress(found.Server);
    }
    return true;
}

void MaintenanceController::ClientSocket1Connect(TClientSocket&) {
    view_.SetText(Control::bbtnConnectToServer, texts::kDisconnectCaption);
    view_.SetText(Control::lblConnectionStatus, texts::kStatusConnected);
    SetFetchControlsEnabled(true);
}

void MaintenanceController::ClientSocket1Disconnect(TClientSocket&) {
    view_.SetText(Control::bbtnConnectToServer, texts::kConnectCaption);
    view_.SetText(Control::lblConnectionStatus, texts::kStatusDisconnected);
    SetFetchControlsEnabled(false);
}

void MaintenanceController::SetFetchControlsEnabled(bool enabled) {
    for (const Control control : {Control::rgChoose, Control::gbFile, Control::beRemoteFileName,
                                  Control::edtLocalFileName, Control::btnGetRomoteFile}) {
        view_.SetEnabled(control, enabled);
    }
    view_.SetColor(Control::edtLocalFileName,
                   enabled ? ViewColor::WindowBackground : ViewColor::ButtonFace);
}

void MaintenanceController::ClientSocket1ReadProgress(TClientSocket&, int32_t expected,
                                                      int32_t received) {
    // A zero expected size only resets the position, leaving the total as it was.
    if (expected == 0) {
        view_.SetProgressPosition(0);
        return;
    }
    // E.g. expected 2048 and received 512 set the total to 2048 and the position to 512; later
    // calls with the same total only move the position.
    if (view_.ProgressTotal() != expected) {
        view_.SetProgressTotal(expected);
    }
    view_.SetProgressPosition(received);
}

}  // namespace px3
