/*
 * Runs the HTTP client against an external python http.server, whose port and root folder come
 * from two environment variables; without both, every test is skipped. Each test writes its files
 * under that root and then fetches them over 127.0.0.1. The tests cover bytes and headers of plain
 * files, the relocation of a folder asked for without its slash and its limit, the reason text of
 * a missing file, and a request with the signing hook on the header send.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "http/http_client_fixture.h"
#include "web/info_request_signing.h"

namespace px3::testing {
namespace {

// The client against Debian's "python3 -m http.server", a server that nobody here wrote. The
// test fixture tests/http/http_server starts it and names its port and folder.
class PythonHttpServerTest : public HttpClientTest {
  protected:
    void SetUp() override {
        const char* port = std::getenv("PX3_HTTP_SERVER_PORT");
        const char* root = std::getenv("PX3_HTTP_SERVER_ROOT");
        if (port == nullptr || root == nullptr) {
            GTEST_SKIP() << "run through ctest, which starts the server";
        }
        base_ = std::string("http://127.0.0.1:") + port;
        root_ = root;
    }

    void WriteFile(const std::string& relative, const std::string& content) {
        // Relative names may hold folders, such as data/blob.bin, so the parent folders are
        // created first.
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    std::string Url(const std::string& path) const { return base_ + path; }

    std::string base_;
    std::filesystem::path root_;
};

TEST_F(PythonHttpServerTest, GetsFilesByteForByte) {
    std::string binary(300000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        // Byte i is i*131 plus i/4093; the second term shifts the pattern, so a lost or doubled
        // byte shows in the 300000-byte comparison.
        binary[i] = static_cast<char>(i * 131 + i / 4093);
    }
    WriteFile("hello.txt", "hello from python\n");
    WriteFile("data/blob.bin", binary);

    EXPECT_EQ(Get(Url("/hello.txt")), "hello from python\n");
    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_EQ(client.ContentType(), "text/plain");
    // "hello from python\n" is 18 bytes.
    EXPECT_EQ(client.ContentLength(), 18);

    body.clear();
    // The server maps the path alone and ignores the query, so the bytes must match the written
    // file.
    EXPECT_TRUE(Get(Url("/data/blob.bin?ignored=1")) == binary);
}

TEST_F(PythonHttpServerTest, FollowsTheRelocationOfAFolderAskedForWithoutItsSlash) {
    WriteFile("folder/inner.txt", "inside");

    const std::string listing = Get(Url("/folder"));

    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_NE(listing.find("inner.txt"), std::string::npos) << listing;
    // The 301 had no body and the server closes every connection: it counts twice.
    EXPECT_EQ(client.RelocationCount(), 2);

    body.clear();
    // With one relocation allowed, the 301 is not followed: the body stays empty and the status
    // stays 301.
    client.RelocationMaxCount = 1;
    EXPECT_EQ(Get(Url("/folder")), "");
    EXPECT_EQ(client.StatusCode(), 301);
}

TEST_F(PythonHttpServerTest, RaisesTheServersReasonForAMissingFile) {
    EXPECT_EQ(GetFailure(Url("/missing.txt")), std::make_pair(std::string("File not found"), 404));
    // Besides the reason and code, the error page's body is kept and contains 404.
    EXPECT_NE(body.find("404"), std::string::npos) << body;
}

TEST_F(PythonHttpServerTest, CarriesTheSignatureLinesUnharmed) {
    WriteFile("csp/ip/index.html", "$*#{\"ipaddress\":\"10.1.2.3\"}%*#");
    const WebConstants constants{"51740968", base_, "s3cret"};
    client.Accept = "text/html, application/xhtml+xml, */*";
    // The signing hook runs before the headers go out; the served text must still come back
    // exactly as written.
    client.OnBeforeHeaderSend = InfoRequestSigning(constants);

    EXPECT_EQ(Get(Url("/csp/ip/?flag=201&sysid=S1")), "$*#{\"ipaddress\":\"10.1.2.3\"}%*#");
}

}  // namespace
}  // namespace px3::testing
