/*
 * Declares the texts that the UI tests compare with window captions, control texts and message-box
 * contents. Each is an extern char array defined once in a separate source file, so a test can
 * check a window's text byte for byte, including blanks and punctuation. The header itself holds
 * no values.
 */
#pragma once

// The windows' texts as the user must see them (GBK bytes), written down apart from the
// program's text tables.
namespace px3::expected {

extern const char kAppTitle[];
// FindWindowA finds the product's main window by this caption together with
// ui_ids::kMainFormClass.
extern const char kMainCaption[];
extern const char kCompanyName[];
extern const char kSong[];
extern const char kHei[];
extern const char kPrior[];
extern const char kNext[];
extern const char kFinish[];
extern const char kExit[];
extern const char kWelcomeLine[];
extern const char kWelcomeSecondLine[];
extern const char kWelcomeFilesTask[];
extern const char kWelcomeShortcutTask[];
extern const char kFetchTitle[];
extern const char kFetchDescription[];
extern const char kNoteOne[];
extern const char kNoteTwo[];
extern const char kNoteThree[];
extern const char kConnect[];
extern const char kNotConnected[];
extern const char kConnected[];
extern const char kPasswordNeeded[];
extern const char kFetchOptions[];
extern const char kWholeClient[];
extern const char kSingleFile[];
extern const char kFileOptions[];
extern const char kRemoteFile[];
extern const char kLocalFile[];
extern const char kFetch[];
extern const char kShortcutTitle[];
extern const char kShortcutDescription[];
extern const char kShortcutName[];
extern const char kShortcutTarget[];
extern const char kCreate[];
extern const char kClientProductName[];
extern const char kFinishLine[];
extern const char kFinishSecondLine[];
extern const char kFinishHint[];
extern const char kPasswordCaption[];
extern const char kPasswordPrompt[];
extern const char kOk[];
extern const char kCancel[];
extern const char kChooserCaption[];
extern const char kChooserHeading[];
// Sent as the value of the "InfoType" key in the JSON of a copy-data message.
extern const char kInfoTypeIpInjection[];
extern const char kConfirmFetch[];
extern const char kSystemNotice[];
// The box shows this text followed directly by the local file name, as in "A.dll".
extern const char kFileFetchedAs[];
extern const char kInformation[];
// The box shows this text followed by a ".", which the fetch test appends before comparing.
extern const char kWholeClientNeedsNoFile[];
extern const char kWholeClientFetched[];
// The finished-tasks memo shows this line followed by "\r\n\r\n".
extern const char kTaskFetched[];
extern const char kShortcutCreated[];
extern const char kTaskShortcut[];

}  // namespace px3::expected
