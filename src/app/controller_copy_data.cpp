#include "app/app_texts.h"
#include "app/config_ini.h"
#include "app/maintenance_controller.h"
#include "app/text_cipher.h"
#include "web/json.h"

// Control messages from other programs: the server address another program last reached, stored
// enciphered in Config.ini.

namespace px3 {

void MaintenanceController::WMCopyData(const char* data) {
    TJson message;
    message.Parse(data == nullptr ? std::string_view() : std::string_view(data));
    if (message.Member("InfoType").AsText() != texts::kInfoTypeIpInjection) {
        return;
    }
    TConfigIni config(services_.profileWriter, services_.files.ExecutableFolder());
    config.WriteReg5(CipherText(message.Member("LastSuccessIP").AsText(), "", 1));
    config.WriteLastConnectDateTime(message.Member("LastConnectDateTime").AsText());
}

}  // namespace px3
