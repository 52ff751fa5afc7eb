/*
 * Declares one array for each text that the controller tests expect to see in boxes, captions,
 * labels and task lines. The tests then compare the controller's output against a table kept apart
 * from the application's own. Several arrays hold only part of a shown text, and the tests
 * complete it themselves.
 */
#pragma once

// The application's Chinese texts as the administrator must see them (GBK bytes), written down
// apart from the application's own text table.
namespace px3::expected {

extern const char kAppTitle[];
extern const char kCaptionAttention[];
extern const char kCaptionError[];
extern const char kCaptionInformation[];
extern const char kCaptionSystemNotice[];
extern const char kCaptionWarning[];
extern const char kChooseFileFirst[];
extern const char kClientProductName[];
extern const char kConfirmFetch[];
extern const char kConnectCaption[];
extern const char kConnectionRefused[];
extern const char kDisconnectCaption[];
extern const char kFileFetchedAs[];
extern const char kFinishCaption[];
extern const char kFinishLineFilled[];
// The InfoType value that the copy-data handler acts on.
extern const char kIpInjection[];
extern const char kLocalNameEmpty[];
extern const char kLoginRefused[];
extern const char kNetworkProblem[];
extern const char kNoClientFiles[];
extern const char kNotConnected[];
extern const char kOverwriteLocal[];
extern const char kPasswordCaption[];
extern const char kPasswordPrompt[];
extern const char kRemoteFileMissing[];
extern const char kShortcutCreated[];
extern const char kShortcutExists[];
extern const char kShortcutFailed[];
extern const char kStatusConnected[];
extern const char kStatusDisconnected[];
extern const char kStatusNotConnected[];
// Used as a pair around a target path: kTargetMissingBefore, then the path, then this text.
extern const char kTargetMissingAfter[];
extern const char kTargetMissingBefore[];
extern const char kTaskFetched[];
extern const char kTaskShortcut[];
extern const char kWelcomeFilesTaskFilled[];
extern const char kWelcomeLineFilled[];
extern const char kWholeClientFetched[];
extern const char kWholeClientNeedsNoFile[];

}  // namespace px3::expected
