/*
 * Holds the Chinese texts; each carries one "%s" that Filled in connection_settings.cpp replaces
 * with a path or a field's text.
 */
#include "app/connection_texts.h"

namespace px3::texts {

const char kConnectionSettingsMissing[] =
    "没有客户端的连接设置，不能连接服务器！请在 %s 的 [Connection] 节中填写 ServerName 等设置";
const char kInvalidServerPort[] =
    "客户端连接设置中的服务器端口 ServerPort 无效：“%s”，应为 1 到 65535 之间的数字";
const char kInvalidNetType[] =
    "客户端连接设置中的网络类型 NetType 无效：“%s”，应为 0（局域网）或 1（互联网）";

}  // namespace px3::texts
