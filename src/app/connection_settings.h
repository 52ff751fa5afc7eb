#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile_reader.h"

namespace px3 {

// The client's server connection settings, which the tool reads each time it connects and never
// writes.
struct ConnectionSettings {
    std::string ServerName;  // the server's computer name, or its number for the IP lookup
    int32_t ServerPort = 0;
    int32_t NetType = 0;  // kLocalNetwork or kInternet
    std::string ServerPwd;
    std::string SDNo;    // branch number
    std::string SDName;  // post name
    std::string SDPwd;   // branch password
};

constexpr int32_t kLocalNetwork = 0;
constexpr int32_t kInternet = 1;

// The settings as the client saved them: each field's text as stored.
struct SavedConnectionTexts {
    std::string ServerName;
    std::string ServerPort;
    std::string NetType;
    std::string ServerPwd;
    std::string SDNo;
    std::string SDName;
    std::string SDPwd;
};

// The client saves its settings in Connection.ini in its folder (the tool's folder), section
// "Connection", one key per field named as the field: the file travels with the client's folder
// and an administrator finds and edits it with any text editor.
std::string ConnectionIniPath(std::string_view toolFolder);

SavedConnectionTexts ReadSavedConnectionTexts(ProfileReader& reader, const std::string& iniPath);

// The settings from their saved texts. Fails with Exception (a Chinese text) when they are missing
// (an empty ServerName: no file, or nothing filled in; the text names iniPath), when ServerPort is
// not a number from 1 to 65535, or when NetType is neither 0 nor 1.
ConnectionSettings ValidateConnectionSettings(const SavedConnectionTexts& texts,
                                              std::string_view iniPath);

// Reads and validates the settings saved in the tool's folder.
ConnectionSettings ReadConnectionSettings(ProfileReader& reader, std::string_view toolFolder);

}  // namespace px3
