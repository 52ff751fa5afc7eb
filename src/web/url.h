#pragma once

#include <string>
#include <string_view>

namespace px3 {

// The parts of a URL as ParseUrl finds them. Parts the URL does not spell are empty.
struct UrlParts {
    std::string scheme;
    std::string user;
    std::string password;
    std::string host;
    std::string port;
    std::string path;  // from the first "/" or "?" after the authority, query and fragment included
};

// Splits an absolute URL "scheme://user:password@host:port/path?query". The scheme is lower-cased;
// one holding other characters than letters, digits, "+", "-" and "." becomes "http", and so does
// a URL without "://", which is read from its authority on. The path is taken verbatim, without
// any default.
UrlParts ParseUrl(std::string_view url);

}  // namespace px3
