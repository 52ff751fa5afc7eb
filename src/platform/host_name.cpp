/*
 * Turns a host name into an IPv4 address, taking dotted text as it stands and asking the system
 * resolver otherwise. It returns nullopt for an empty name or a failed lookup.
 */
#include "platform/host_resolver.h"
#include "platform/system_call_table.h"

namespace px3 {

std::optional<Ipv4Address> ResolveHostName(const std::string& name) {
    if (const std::optional<Ipv4Address> dotted = ParseIpv4Address(name)) {
        return dotted;
    }
    if (name.empty()) {
        return std::nullopt;
    }
    Ipv4Address address;
    if (sys::Resolve(name.c_str(), &address) < 0) {
        return std::nullopt;
    }
    return address;
}

}  // namespace px3
