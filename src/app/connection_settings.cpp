/*
 * Builds the path of Connection.ini in the tool's folder, reads the seven keys of its "Connection"
 * section as raw texts, and turns them into typed settings only after checking the server name,
 * port and network type. ReadConnectionSettings chains these steps, while reading and validating
 * stay separate so each can be called alone.
 */
#include "app/connection_settings.h"

#include <optional>

#include "app/connection_texts.h"
#include "base/exception.h"
#include "base/text.h"

namespace px3 {

namespace {

constexpr std::string_view kSection = "Connection";

// The text with its "%s" replaced by value.
std::string Filled(std::string_view text, std::string_view value) {
    std::string filled(text);
    // Only the first "%s" is replaced; a text without one comes back unchanged.
    const std::size_t at = filled.find("%s");
    if (at != std::string::npos) {
        filled.replace(at, 2, value);
    }
    return filled;
}

}  // namespace

std::string ConnectionIniPath(std::string_view toolFolder) {
    std::string path(toolFolder);
    // A folder already ending in either slash gets no second one; an empty folder gives the bare
    // name "Connection.ini".
    if (!path.empty() && path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    return path + "Connection.ini";
}

SavedConnectionTexts ReadSavedConnectionTexts(ProfileReader& reader, const std::string& iniPath) {
    const auto read = [&](std::string_view key) {
        return reader.ReadString(iniPath, kSection, key);
    };
    SavedConnectionTexts texts;
    texts.ServerName = read("ServerName");
    texts.ServerPort = read("ServerPort");
    texts.NetType = read("NetType");
    texts.ServerPwd = read("ServerPwd");
    texts.SDNo = read("SDNo");
    texts.SDName = read("SDName");
    texts.SDPwd = read("SDPwd");
    return texts;
}

ConnectionSettings ValidateConnectionSettings(const SavedConnectionTexts& texts,
                                              std::string_view iniPath) {
    // ServerName is checked first, so empty settings are reported with the file's path rather than
    // as a bad port.
    if (texts.ServerName.empty()) {
        throw Exception(Filled(texts::kConnectionSettingsMissing, iniPath));
    }
    const std::optional<int32_t> port = TryStrToInt(texts.ServerPort);
    // E.g. "8080" passes, while "0", "70000" or "abc" throw with the stored text quoted in the
    // message.
    if (!port || *port < 1 || *port > 65535) {
        throw Exception(Filled(texts::kInvalidServerPort, texts.ServerPort));
    }
    const std::optional<int32_t> netType = TryStrToInt(texts.NetType);
    // Only exactly kLocalNetwork (0) or kInternet (1) is accepted; "2" is refused.
    if (!netType || (*netType != kLocalNetwork && *netType != kInternet)) {
        throw Exception(Filled(texts::kInvalidNetType, texts.NetType));
    }
    ConnectionSettings settings;
    settings.ServerName = texts.ServerName;
    settings.ServerPort = *port;
    settings.NetType = *netType;
    settings.ServerPwd = texts.ServerPwd;
    settings.SDNo = texts.SDNo;
    settings.SDName = texts.SDName;
    settings.SDPwd = texts.SDPwd;
    return settings;
}

ConnectionSettings ReadConnectionSettings(ProfileReader& reader, std::string_view toolFolder) {
    const std::string iniPath = ConnectionIniPath(toolFolder);
    return ValidateConnectionSettings(ReadSavedConnectionTexts(reader, iniPath), iniPath);
}

}  // namespace px3
