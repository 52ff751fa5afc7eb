#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "win32_driver/product_process.h"

namespace px3::demo {

// A step of the walk that did not go as it should.
class WalkFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Fails the walk with what went wrong unless the condition holds.
void Require(bool condition, const std::string& what);

// GBK bytes as UTF-8, for the walk's messages on a Linux terminal.
std::string Utf8FromGbk(const std::string& gbk);

// The next message box of the product, once it shows; fails the walk unless its text is the
// expected one, naming the text it shows instead (an error of the product, say).
HWND AwaitBox(uitest::ProductProcess& product, const std::string& expected, const char* step,
              DWORD timeout_ms = 30000);

// The current user's desktop folder.
std::string DesktopFolder();

}  // namespace px3::demo
