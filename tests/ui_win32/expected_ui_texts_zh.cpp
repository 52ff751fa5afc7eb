/*
 * Defines every text declared in the header as a narrow string literal. The bytes that end up in
 * each array depend on the compiler's execution character set, so that set must produce the
 * encoding the header names, or each comparison with a window's text fails. Blanks and escaped
 * quotes are part of the expected texts and must stay exactly as written.
 */
#include "ui_win32/expected_ui_texts.h"

namespace px3::expected {

const char kAppTitle[] = "维护工具";
const char kMainCaption[] = "澜图科技维护工具";
const char kCompanyName[] = "澜图科技";
const char kSong[] = "宋体";
const char kHei[] = "黑体";
// The trailing blank belongs to the button's text, and a comparison fails without it.
const char kPrior[] = "< 上一步(&P) ";
const char kNext[] = "下一步(&N) >";
const char kFinish[] = "完成(&F)";
const char kExit[] = "退出(&X)";
const char kWelcomeLine[] = "欢迎使用“PX3客户端”维护工具，通过几个";
const char kWelcomeSecondLine[] = "简单的步骤，您可以完成以下几项任务：";
const char kWelcomeFilesTask[] = "从服务器提取“PX3客户端”所需的文件；";
const char kWelcomeShortcutTask[] = "创建桌面快捷方式。";
const char kFetchTitle[] = "提取客户端文件";
const char kFetchDescription[] = "从服务器获取客户端文件......";
const char kNoteOne[] = "说明： 1：文件提取功能只有管理员才能使用；";
// The leading blanks line this note up under the first one, and the trailing blank is part of the
// label.
const char kNoteTwo[] = "       2：当客户端新安装时，可从服务器提取整个客户端文件； ";
const char kNoteThree[] = "       3：如果发现客户端缺少某些文件时，可提取单个文件。";
const char kConnect[] = "连接服务器";
const char kNotConnected[] = "当前状态：未连接";
const char kConnected[] = "当前状态：已经连接";
const char kPasswordNeeded[] = "!!!连接服务器需要验证管理员密码!!!";
const char kFetchOptions[] = "提取选项";
const char kWholeClient[] = "客户端(全部文件)";
// The two trailing blanks are part of the radio button's text.
const char kSingleFile[] = "单个文件  ";
const char kFileOptions[] = "文件选项";
const char kRemoteFile[] = "远程文件：";
const char kLocalFile[] = "本地另存：";
const char kFetch[] = "提取";
const char kShortcutTitle[] = "创建桌面快捷方式";
const char kShortcutDescription[] = "从桌面快捷方式，可以快速启动系统......";
const char kShortcutName[] = "快捷方式名称:";
const char kShortcutTarget[] = "目标文件:";
const char kCreate[] = "创建";
const char kClientProductName[] = "PX3客户端";
const char kFinishLine[] = "结束对 PX3 系统的维护，本次维护工作完成了";
const char kFinishSecondLine[] = "以下任务：";
// The escaped quotes are literal quote characters in the shown text.
const char kFinishHint[] = "请单击下面的\"完成\"按钮，退出向导程序！";
const char kPasswordCaption[] = "密码验证";
const char kPasswordPrompt[] = "请输入管理员维护密码:";
const char kOk[] = "确定";
const char kCancel[] = "取消";
const char kChooserCaption[] = "选择文件...";
const char kChooserHeading[] = "客户端文件列表(在服务器上)";
const char kInfoTypeIpInjection[] = "IP注入";
const char kConfirmFetch[] = "确定要提取吗？";
const char kSystemNotice[] = "系统提示";
const char kFileFetchedAs[] = "文件提取完成! 保存为：";
const char kInformation[] = "信息";
// The escaped quotes appear in the box; the test adds the closing "." itself.
const char kWholeClientNeedsNoFile[] = "当前提取选项为\"客户端(全部文件)\", 不需要选择文件！";
const char kWholeClientFetched[] = " 客户端全部文件提取成功!";
// Compared together with the line breaks that follow it in the memo.
const char kTaskFetched[] = "⊙ 从服务器提取客户端文件；";
const char kShortcutCreated[] = "桌面快捷方式已经成功创建！";
const char kTaskShortcut[] = "⊙ 创建桌面快捷方式；";

}  // namespace px3::expected
