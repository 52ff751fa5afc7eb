/*
 * Defines the texts declared in ui_texts.h. Each array holds the bytes of the source file's
 * encoding as compiled. The A-suffixed functions that show these texts interpret them in the
 * system's ANSI code page.
 */
#include "ui/win32/ui_texts.h"

namespace px3::ui_texts {

const char kFontSong[] = "宋体";
const char kFontHei[] = "黑体";

const char kWelcomeSecondLine[] = "简单的步骤，您可以完成以下几项任务：";
const char kTaskNumberOne[] = "1、";
const char kTaskNumberTwo[] = "2、";

const char kFetchTitle[] = "提取客户端文件";
const char kFetchDescription[] = "从服务器获取客户端文件......";
const char kFetchNoteOne[] = "说明： 1：文件提取功能只有管理员才能使用；";
// The leading spaces indent notes two and three under the first note's numbering. The spaces,
// including this line's trailing one, are part of the shown text.
const char kFetchNoteTwo[] = "       2：当客户端新安装时，可从服务器提取整个客户端文件； ";
const char kFetchNoteThree[] = "       3：如果发现客户端缺少某些文件时，可提取单个文件。";
const char kPasswordNeeded[] = "!!!连接服务器需要验证管理员密码!!!";
const char kFetchOptions[] = "提取选项";
const char kOptionWholeClient[] = "客户端(全部文件)";
const char kOptionSingleFile[] = "单个文件  ";
const char kFileOptions[] = "文件选项";
const char kRemoteFileLabel[] = "远程文件：";
const char kLocalFileLabel[] = "本地另存：";
// A single backslash, escaped in the literal.
const char kBackslash[] = "\\";
const char kFetchButton[] = "提取";

const char kShortcutTitle[] = "创建桌面快捷方式";
const char kShortcutDescription[] = "从桌面快捷方式，可以快速启动系统......";
const char kShortcutNameLabel[] = "快捷方式名称:";
const char kShortcutTargetLabel[] = "目标文件:";
const char kCreateButton[] = "创建";

const char kFinishSecondLine[] = "以下任务：";
const char kFinishHint[] = "请单击下面的\"完成\"按钮，退出向导程序！";

const char kChooserCaption[] = "选择文件...";
const char kChooserHeading[] = "客户端文件列表(在服务器上)";
const char kOkButton[] = "确定";
const char kCancelButton[] = "取消";

}  // namespace px3::ui_texts
