/*
 * Defines the expected texts as NUL-terminated char arrays holding the literals' bytes. The tests
 * compare these with the view's strings byte for byte, so each array must match the controller's
 * text exactly, spacing and punctuation included.
 */
#include "controller/expected_texts.h"

namespace px3::expected {

const char kAppTitle[] = "维护工具";
const char kCaptionAttention[] = "注意";
const char kCaptionError[] = "错误";
const char kCaptionInformation[] = "信息";
const char kCaptionSystemNotice[] = "系统提示";
const char kCaptionWarning[] = "警告";
const char kChooseFileFirst[] = "请先选择要提取的文件!";
const char kClientProductName[] = "PX3客户端";
const char kConfirmFetch[] = "确定要提取吗？";
const char kConnectCaption[] = "连接服务器";
const char kConnectionRefused[] = "10061: 连接被拒绝. 确认服务器已经开启";
const char kDisconnectCaption[] = "断开连接";
// The tests append the local file name directly after this text.
const char kFileFetchedAs[] = "文件提取完成! 保存为：";
const char kFinishCaption[] = "完成(&F)";
const char kFinishLineFilled[] = "结束对 PX3 系统的维护，本次维护工作完成了";
const char kIpInjection[] = "IP注入";
const char kLocalNameEmpty[] = "保存在本地的文件名不能为空！";
const char kLoginRefused[] = "登录尝试失败，不能通过服务器的验证，可能是设置不正确.";
const char kNetworkProblem[] = "网络连接有问题，不能连接数据库";
const char kNoClientFiles[] = "服务器上不存在\"客户端文件\"！";
// Shown with a trailing '.', which the tests append themselves; kNoClientFiles, kRemoteFileMissing
// and kWholeClientNeedsNoFile are used the same way.
const char kNotConnected[] = "未连接服务器，不能提取！";
const char kOverwriteLocal[] = "本地文件已存在，要覆盖吗？";
const char kPasswordCaption[] = "密码验证";
const char kPasswordPrompt[] = "请输入管理员维护密码:";
const char kRemoteFileMissing[] = "远程文件不存在，请确认远程路径及文件名是否正确！";
const char kShortcutCreated[] = "桌面快捷方式已经成功创建！";
const char kShortcutExists[] = "桌面已经存在同名快捷方式, 不能创建!";
const char kShortcutFailed[] = "创建桌面快捷方式失败！";
const char kStatusConnected[] = "当前状态：已经连接";
const char kStatusDisconnected[] = "当前状态：已经断开";
const char kStatusNotConnected[] = "当前状态：未连接";
// Begins with a space because it follows the target path directly.
const char kTargetMissingAfter[] = " 不存在，不能创建快捷方式！";
const char kTargetMissingBefore[] = "目标文件 ";
const char kTaskFetched[] = "⊙ 从服务器提取客户端文件；";
const char kTaskShortcut[] = "⊙ 创建桌面快捷方式；";
const char kWelcomeFilesTaskFilled[] = "从服务器提取“PX3客户端”所需的文件；";
const char kWelcomeLineFilled[] = "欢迎使用“PX3客户端”维护工具，通过几个";
// The leading space is part of what the tests compare.
const char kWholeClientFetched[] = " 客户端全部文件提取成功!";
const char kWholeClientNeedsNoFile[] = "当前提取选项为\"客户端(全部文件)\", 不需要选择文件！";

}  // namespace px3::expected
