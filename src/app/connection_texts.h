#pragma once

// User-visible texts about the client's saved connection settings, as GBK bytes. "%s" stands for
// the settings file's path or the field's text.
namespace px3::texts {

extern const char kConnectionSettingsMissing[];
extern const char kInvalidServerPort[];
extern const char kInvalidNetType[];

}  // namespace px3::texts
