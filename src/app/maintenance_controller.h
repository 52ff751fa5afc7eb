#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/connection_settings.h"
#include "app/machine_identity.h"
#include "app/maintenance_view.h"
#include "messaging/client_socket.h"
#include "messaging/session_application.h"
#include "platform/desktop_shell.h"
#include "platform/event_loop.h"
#include "platform/file_system.h"
#include "platform/management_service.h"
#include "platform/profile_reader.h"
#include "platform/profile_writer.h"
#include "web/server_ip_lookup.h"
#include "web/web_constants.h"

namespace px3 {

// How the server's address is found: ServerIpLookup, or a stand-in in tests.
using ServerIpLookupFunction = std::function<ServerIpLookupResult(
    const ServerIpLookupInput& input, std::string_view serviceBaseAddress,
    std::string_view passwordDigits, SpareAddressSwitch& spareSwitch)>;

// The system services the wizard uses.
struct MaintenanceServices {
    FileSystem& files;
    DesktopShell& shell;
    ManagementService& management;
    ProfileReader& profileReader;
    ProfileWriter& profileWriter;
    ServerIpLookupFunction serverIpLookup = ServerIpLookup;
};

// The maintenance wizard's logic: the page machine and its buttons, the server connection, client
// file retrieval, the desktop shortcut, control messages from other programs and the machine
// identity. It owns the one server session for its whole life and is the session's application.
// Handlers are named after the window's events; a failure leaves a handler as an exception, which
// the window hands to the event loop (EventLoop::RunGuarded), whose error handler is this
// controller's error display. The session's failures take the same route.
class MaintenanceController final : public TSessionApplication {
  public:
    MaintenanceController(EventLoop& loop, MaintenanceView& view, MaintenanceServices services);
    ~MaintenanceController() override;
    MaintenanceController(const MaintenanceController&) = delete;
    MaintenanceController& operator=(const MaintenanceController&) = delete;

    // The wizard: first show, the buttons of the button bar, the completed-task list.
    void FormActivate();
    void bbtnNextClick();
    void bbtnPriorClick();
    void bbtnCancelClick();
    void AddFinishedTask(const std::string& text);

    // The server connection.
    void bbtnConnectToServerClick();
    bool ConfigureConnection(const ConnectionSettings& settings);
    void ClientSocket1Connect(TClientSocket& sender);
    void ClientSocket1Disconnect(TClientSocket& sender);
    void ClientSocket1ReadProgress(TClientSocket& sender, int32_t expected, int32_t received);

    // Client file retrieval.
    void rgChooseClick();
    void beRemoteFileNameButtonClick();
    void btnGetRomoteFileClick();

    // The desktop shortcut.
    void bbtnCreateShortcutClick();
    bool CreateDesktopShortcut(const std::string& title, const std::string& target);

    // A copy-data message from another program; data is its zero-terminated text (nullptr
    // reads as empty). The window answers the sender 0 once this has returned.
    void WMCopyData(const char* data);

    void CollectMachineInfo();

    // The application's error display: the text in a message box captioned with the application
    // title, with a stop icon and OK, "." appended when its last byte sorts above ".".
    void ShowError(std::exception_ptr error);

    // What the session asks of its application.
    void Terminate() override;
    bool Terminated() const override { return terminated_; }
    void ShowMessage(const std::string& text) override;
    void HandleException(const std::exception& error) override;
    void ProcessMessages() override;
    std::string ExeName() const override;

    int CurrentPage() const { return page_; }
    const std::vector<std::string>& FinishedTasks() const { return finished_tasks_; }
    bool PasswordVerified() const { return password_verified_; }
    const MachineInfo& Machine() const { return machine_info_; }
    const WebConstants& WebInfoConstants() const { return web_constants_; }
    TClientSocket& ClientSocket1() { return client_socket_; }

  private:
    void ShowPageAt(int page);
    // The tool's folder with its trailing separator.
    std::string ToolFolder() const;
    // The text with the first occurrence of placeholder replaced.
    void SubstitutePlaceholder(Control control, std::string_view placeholder,
                               std::string_view value);
    void SetFetchControlsEnabled(bool enabled);
    bool AskVerifiedPassword();
    void FetchWholeClient();
    void FetchSingleFile();
    // Writes a client file named relative to the tool's folder, creating one missing folder
    // level first.
    void SaveClientFile(const std::string& localPath, std::string_view bytes);

    EventLoop& loop_;
    MaintenanceView& view_;
    MaintenanceServices services_;
    TClientSocket client_socket_;

    int page_ = 0;
    std::vector<std::string> finished_tasks_;
    bool password_verified_ = false;
    // The spare-address switch, kept with the connect button.
    SpareAddressSwitch bbtnConnectToServerTag_;
    WebConstants web_constants_;
    bool web_constants_installed_ = false;
    MachineInfo machine_info_;
    bool terminated_ = false;
};

}  // namespace px3
