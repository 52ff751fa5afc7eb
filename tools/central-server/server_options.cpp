/*
 * Builds ServerOptions from the command line, failing with EServerOptionError on anything it
 * cannot accept. ParseServerOptions reads the arguments strictly as option/value pairs, and a
 * repeated option keeps its last value. Each text option and its hex form write the same field, so
 * the later of the two wins. Numbers, fault names, hex texts and the redirect target go to small
 * checkers whose messages name the option. After the walk, it checks the rules that span options:
 * --root is required, and --fault redirect and --redirect-to must be given together. kServerUsage
 * is the matching usage text.
 */
#include "central-server/server_options.h"

#include <optional>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "central-server/native_path_text.h"

namespace px3 {

const char kServerUsage[] =
    "usage: central-server --root DIR [--port N] [--bind ADDRESS]\n"
    "                      [--user TEXT | --user-hex HEX] [--password TEXT | --password-hex HEX]\n"
    "                      [--app TEXT | --app-hex HEX] [--ping-seconds S]\n"
    "                      [--fault NAME] [--redirect-to HOST:PORT]\n"
    "                      [--trickle-piece BYTES] [--trickle-ms MS]\n"
    "faults: none refuse-login error-reply close-instead-of-reply trickle-reply bad-length\n"
    "        not-zlib push-before-reply terminate server-message notice redirect reconnect\n"
    "        unsafe-name close-mid-reply\n";

namespace {

// Names are compared case-sensitively in table order, and the first match wins.
const std::pair<const char*, ServerFault> kFaultNames[] = {
    {"none", ServerFault::kNone},
    {"refuse-login", ServerFault::kRefuseLogin},
    {"error-reply", ServerFault::kErrorReply},
    {"close-instead-of-reply", ServerFault::kCloseInsteadOfReply},
    {"trickle-reply", ServerFault::kTrickleReply},
    {"bad-length", ServerFault::kBadLengthWord},
    {"not-zlib", ServerFault::kNotZlib},
    {"push-before-reply", ServerFault::kPushBeforeReply},
    {"terminate", ServerFault::kTerminate},
    {"server-message", ServerFault::kServerMessage},
    {"notice", ServerFault::kNotice},
    {"redirect", ServerFault::kRedirect},
    {"reconnect", ServerFault::kReconnect},
    {"unsafe-name", ServerFault::kUnsafeName},
    {"close-mid-reply", ServerFault::kCloseMidReply},
};

ServerFault ParseFault(const std::string& name) {
    for (const auto& [fault_name, fault] : kFaultNames) {
        if (name == fault_name) {
            return fault;
        }
    }
    throw EServerOptionError("unknown fault '" + name + "'");
}

// Non-numbers, negatives and values above highest all get the same message. For example, --port
// 70000 fails against the limit 65535.
int64_t ParseNumber(const std::string& option, const std::string& text, int64_t highest) {
    const std::optional<int64_t> number = TryStrToInt64(text);
    if (!number || *number < 0 || *number > highest) {
        throw EServerOptionError(option + " needs a number from 0 to " + IntToStr(highest) +
                                 ", not '" + text + "'");
    }
    return *number;
}

// -1 marks any character that is not a hex digit, which stops the loop in ParseHexBytes.
int HexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// Bytes written as pairs of hexadecimal digits, for texts a shell cannot pass as they are.
std::string ParseHexBytes(const std::string& option, const std::string& hex) {
    std::string bytes;
    // The loop stops at the first bad pair or at an odd last digit, and the size check then
    // rejects both. "abc" yields one byte from "ab", and since 2 differs from 3 it throws. An
    // empty value passes and gives an empty text.
    for (size_t i = 0; i + 1 < hex.size() && HexDigit(hex[i]) >= 0 && HexDigit(hex[i + 1]) >= 0;
         i += 2) {
        bytes += static_cast<char>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
    }
    if (bytes.size() * 2 != hex.size()) {
        throw EServerOptionError(option + " needs pairs of hexadecimal digits, not '" + hex + "'");
    }
    return bytes;
}

void CheckRedirectTarget(const std::string& target) {
    // Only the first colon counts. The host just has to be non-empty, and the rest must be a port
    // from 0 to 65535, so "h:80" passes while ":80", "h" and "h:b:80" fail.
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon == 0) {
        throw EServerOptionError("--redirect-to needs HOST:PORT, not '" + target + "'");
    }
    ParseNumber("--redirect-to", target.substr(colon + 1), 65535);
}

}  // namespace

ServerOptions ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    bool has_root = false;
    // i steps by two, so each option takes the next argument as its value even when it starts with
    // "--". For example, "--port --user" fails as a bad port number.
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        // A lone trailing argument is reported as missing its value when it starts with "--", and
        // as unexpected otherwise.
        if (i + 1 == args.size()) {
            throw EServerOptionError(option.rfind("--", 0) == 0 ? option + " needs a value"
                                                                : "unexpected '" + option + "'");
        }
        const std::string& value = args[i + 1];
        if (option == "--root") {
            options.root = PathFromNativeText(value);
            has_root = true;
        } else if (option == "--port") {
            // The value is at most 65535 here, so the cast keeps it whole.
            options.port = static_cast<std::uint16_t>(ParseNumber(option, value, 65535));
        } else if (option == "--bind") {
            const std::optional<Ipv4Address> address = ParseIpv4Address(value);
            if (!address) {
                throw EServerOptionError("--bind needs a dotted IPv4 address, not '" + value + "'");
            }
            options.bind_address = *address;
        } else if (option == "--user") {
            options.credentials.user = value;
        } else if (option == "--user-hex") {
            options.credentials.user = ParseHexBytes(option, value);
        } else if (option == "--password") {
            options.credentials.password = value;
        } else if (option == "--password-hex") {
            options.credentials.password = ParseHexBytes(option, value);
        } else if (option == "--app") {
            options.credentials.application = value;
        } else if (option == "--app-hex") {
            options.credentials.application = ParseHexBytes(option, value);
        } else if (option == "--ping-seconds") {
            options.ping_seconds = static_cast<std::uint32_t>(ParseNumber(option, value, 86400));
        } else if (option == "--fault") {
            options.fault = ParseFault(value);
        } else if (option == "--trickle-piece") {
            // ParseNumber accepts 0, so the check below is needed; the upper bound is 1 MiB.
            options.trickle_pace.piece_size =
                static_cast<std::size_t>(ParseNumber(option, value, 1 << 20));
            if (options.trickle_pace.piece_size == 0) {
                throw EServerOptionError("--trickle-piece needs at least one byte");
            }
        } else if (option == "--trickle-ms") {
            // Unlike the piece size, an interval of 0 is accepted.
            options.trickle_pace.interval_ms =
                static_cast<std::uint32_t>(ParseNumber(option, value, 60000));
        } else if (option == "--redirect-to") {
            CheckRedirectTarget(value);
            options.redirect_to = value;
        } else {
            throw EServerOptionError("unknown option '" + option + "'");
        }
    }
    if (!has_root) {
        throw EServerOptionError("--root is required");
    }
    // Both sides are bools, so this fails when exactly one of the redirect fault and a non-empty
    // --redirect-to is given.
    if ((options.fault == ServerFault::kRedirect) != !options.redirect_to.empty()) {
        throw EServerOptionError("--fault redirect and --redirect-to go together");
    }
    return options;
}

}  // namespace px3
