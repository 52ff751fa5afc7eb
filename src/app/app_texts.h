#pragma once

// User-visible texts of the application, as GBK bytes.
namespace px3::texts {

// The application title, also the caption of its error boxes and the session's user name.
extern const char kAppTitle[];
extern const char kMainCaption[];
extern const char kVersion[];

// Product constants.
extern const char kProductShortName[];
extern const char kClientProductName[];
extern const char kClientExeName[];

// The window texts that carry placeholders, as the window is built.
extern const char kWelcomeLine[];
extern const char kWelcomeFilesTask[];
extern const char kWelcomeShortcutTask[];
extern const char kFinishLine[];
extern const char kHeaderProduct[];

// The wizard's buttons.
extern const char kPriorCaption[];
extern const char kNextCaption[];
extern const char kFinishCaption[];
extern const char kExitCaption[];

// Lines of the completed-task list.
extern const char kTaskFetched[];
extern const char kTaskShortcut[];

// Captions of the message boxes.
extern const char kCaptionSystemNotice[];
extern const char kCaptionWarning[];
extern const char kCaptionAttention[];
extern const char kCaptionInformation[];
extern const char kCaptionError[];

// The server connection.
extern const char kPasswordCaption[];
extern const char kPasswordPrompt[];
extern const char kNetworkProblem[];
extern const char kConnectCaption[];
extern const char kDisconnectCaption[];
extern const char kStatusNotConnected[];
extern const char kStatusConnected[];
extern const char kStatusDisconnected[];

// Client file retrieval.
extern const char kWholeClientNeedsNoFile[];
extern const char kNoClientFilesForList[];
extern const char kNoClientFiles[];
extern const char kNotConnected[];
extern const char kConfirmFetch[];
extern const char kWholeClientFetched[];
extern const char kChooseFileFirst[];
extern const char kLocalNameEmpty[];
extern const char kOverwriteLocal[];
extern const char kRemoteFileMissing[];
extern const char kFileFetchedAs[];
// The refused name of a client file stands between these two.
extern const char kUnsafeNameBefore[];
extern const char kUnsafeNameAfter[];

// The desktop shortcut.
extern const char kTargetMissingBefore[];
extern const char kTargetMissingAfter[];
extern const char kShortcutExists[];
extern const char kShortcutCreated[];
extern const char kShortcutFailed[];

// Control messages from other programs.
extern const char kInfoTypeIpInjection[];

}  // namespace px3::texts
