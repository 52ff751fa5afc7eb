// The product executable's resources as Windows reads them: the version information with its
// Chinese texts, the icon and the manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32_driver/expected_ui_texts.h"

namespace px3::uitest {
namespace {

// SetUp reads the product's whole version block into version_. VerQueryValueA returns pointers
// into that buffer, so it must stay alive for the whole test.
class ProductFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DWORD ignored = 0;
        // A size of 0 means the file has no version resource. The handle argument is only written
        // to.
        const DWORD size = GetFileVersionInfoSizeA(PX3_PRODUCT_EXE, &ignored);
        ASSERT_GT(size, 0u) << "no version information";
        version_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(PX3_PRODUCT_EXE, 0, size, version_.data()));
    }

    // A text of the version information in Chinese (PRC), code page 936.
    std::string VersionText(const char* name) {
        char* value = nullptr;
        UINT length = 0;
        // StringFileInfo blocks are named by language and code page in hex, followed by the
        // value's name.
        const std::string path = std::string("\\StringFileInfo\\080403a8\\") + name;
        if (!VerQueryValueA(version_.data(), path.c_str(), reinterpret_cast<void**>(&value),
                            &length) ||
            value == nullptr) {
            // A missing value gives an empty string, so a failed comparison shows a blank rather
            // than crashing.
            return {};
        }
        // The value is NUL-terminated and is copied into the returned string.
        return value;
    }

    std::vector<char> version_;
};

TEST_F(ProductFileTest, VersionInformationIs38WithItsTextsInGbk) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path "\\" yields the fixed part of the version information.
    ASSERT_TRUE(VerQueryValueA(version_.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG puts 8 in the low word and 3 in the high word, which reads as major 3, minor 8.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(8, 3));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(8, 3));
    EXPECT_EQ(VersionText("CompanyName"), expected::kCompanyName);
    EXPECT_EQ(VersionText("ProductName"), expected::kMainCaption);
    EXPECT_EQ(VersionText("FileDescription"), expected::kAppTitle);
    EXPECT_EQ(VersionText("ProductVersion"), "3.8");
}

TEST_F(ProductFileTest, CarriesAnIconAndItsManifest) {
    // Loaded as a data file, so its resources can be read without running any of its code.
    HMODULE product = LoadLibraryExA(PX3_PRODUCT_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(product, nullptr);
    // Resource types 14 and 24 are given by number, each with resource id 1.
    EXPECT_NE(FindResourceA(product, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14)), nullptr)
        << "no icon group";  // RT_GROUP_ICON
    HRSRC found = FindResourceA(product, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr) << "no manifest";
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(product, found)));
    // The manifest is not NUL-terminated, so exactly SizeofResource bytes are copied out.
    const std::string manifest(bytes, SizeofResource(product, found));
    // Checks for the common controls 6 dependency, the asInvoker level and DPI awareness as
    // substrings of the manifest.
    for (const char* part : {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "level=\"asInvoker\"", ">true</dpiAware>"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
    // The module is freed only after the manifest has been copied out of it.
    FreeLibrary(product);
}

}  // namespace
}  // namespace px3::uitest
