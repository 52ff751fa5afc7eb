/*
 * Checks ParseServerOptions on argument lists. Each known option must land in its field with its
 * value converted, and each wrong command line must throw EServerOptionError instead of giving
 * partial options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "central-server/server_options.h"

namespace px3 {
namespace {

TEST(ServerOptions, ReadsEveryOption) {
    // Every option is given as a separate name and value.
    const ServerOptions options = ParseServerOptions({"--root",          "files",
                                                      "--port",          "0",
                                                      "--bind",          "0.0.0.0",
                                                      "--user-hex",      "ceacbba4",
                                                      "--password",      "pw",
                                                      "--app",           "post",
                                                      "--ping-seconds",  "5",
                                                      "--fault",         "redirect",
                                                      "--redirect-to",   "127.0.0.1:7001",
                                                      "--trickle-piece", "8192",
                                                      "--trickle-ms",    "100"});
    EXPECT_EQ(options.root, std::filesystem::path("files"));
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.bind_address, kAnyAddress);
    // --user-hex turns each pair of hex digits into one byte, so the eight digits "ceacbba4"
    // become the four bytes ce, ac, bb and a4.
    EXPECT_EQ(options.credentials.user, "\xce\xac\xbb\xa4");
    EXPECT_EQ(options.credentials.password, "pw");
    EXPECT_EQ(options.credentials.application, "post");
    EXPECT_EQ(options.ping_seconds, 5u);
    // "redirect" selects kRedirect, which also needs --redirect-to.
    EXPECT_EQ(options.fault, ServerFault::kRedirect);
    EXPECT_EQ(options.redirect_to, "127.0.0.1:7001");
    EXPECT_EQ(options.trickle_pace.piece_size, 8192u);
    EXPECT_EQ(options.trickle_pace.interval_ms, 100u);
}

TEST(ServerOptions, RefusesAWrongCommandLine) {
    // In order, the refused lines are: no arguments; no --root; --root with no value; port 65536;
    // port -1; an odd number of hex digits; an unknown fault name; redirect with no target; a
    // target with no redirect fault; a target not in host:port form; a name instead of a numeric
    // bind address; a trickle piece of 0; and an unknown option.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"--port", "1"},
             {"--root"},
             {"--root", "r", "--port", "65536"},
             {"--root", "r", "--port", "-1"},
             {"--root", "r", "--user-hex", "abc"},
             {"--root", "r", "--fault", "slow"},
             {"--root", "r", "--fault", "redirect"},
             {"--root", "r", "--redirect-to", "127.0.0.1:7001"},
             {"--root", "r", "--fault", "redirect", "--redirect-to", "nohost"},
             {"--root", "r", "--bind", "localhost"},
             {"--root", "r", "--trickle-piece", "0"},
             {"--root", "r", "--verbose", "1"}}) {
        EXPECT_THROW(ParseServerOptions(args), EServerOptionError)
            << ::testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace px3
