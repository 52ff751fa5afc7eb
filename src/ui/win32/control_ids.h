#pragma once

// The control identifiers of the windows, by which the windows find their controls and a test
// program in another process finds them too. Window classes and the password dialog's
// identifiers are here for the same reason.
namespace px3::ui_ids {

// Window classes of the top-level windows.
inline constexpr char kMainFormClass[] = "TMainForm";
inline constexpr char kChooserClass[] = "TSelectClientFileForm";
inline constexpr char kPasswordQueryClass[] = "PasswordQuery";
inline constexpr char kApplicationClass[] = "Px3Application";

// The main window: its pages (children of the main window) and the button bar and status bar.
inline constexpr int kPageWelcome = 100;
inline constexpr int kPageFetch = 101;
inline constexpr int kPageShortcut = 102;
inline constexpr int kPageFinish = 103;
inline constexpr int bbtnPrior = 201;
inline constexpr int bbtnNext = 202;
inline constexpr int bbtnCancel = 203;
inline constexpr int spVersion = 211;
inline constexpr int spPath = 212;

// The welcome page.
inline constexpr int lblWelcome = 301;
inline constexpr int lblWelcomeSecond = 302;
inline constexpr int lblTaskOneNumber = 303;
inline constexpr int lblWelcomeFiles = 304;
inline constexpr int lblTaskTwoNumber = 305;
inline constexpr int lblWelcomeShortcut = 306;
inline constexpr int imgWelcome = 307;

// The fetch page; the controls of the group gbFile are children of the page too, placed inside
// the group's frame.
inline constexpr int lblFetchTitle = 401;
inline constexpr int lblFetchDescription = 402;
inline constexpr int lblFetchHeader = 403;
inline constexpr int lblNoteOne = 404;
inline constexpr int lblNoteTwo = 405;
inline constexpr int lblNoteThree = 406;
inline constexpr int bbtnConnectToServer = 410;
inline constexpr int lblConnectionStatus = 411;
inline constexpr int lblPasswordNeeded = 412;
inline constexpr int rgChoose = 420;
inline constexpr int rgChooseWholeClient = 421;
inline constexpr int rgChooseSingleFile = 422;
inline constexpr int gbFile = 430;
inline constexpr int lblRemoteFile = 431;
inline constexpr int edtRemotePath = 432;
inline constexpr int lblRemoteBackslash = 433;
inline constexpr int beRemoteFileName = 434;
inline constexpr int beRemoteFileNameButton = 435;
inline constexpr int lblLocalFile = 436;
inline constexpr int edtLocalPath = 437;
inline constexpr int lblLocalBackslash = 438;
inline constexpr int edtLocalFileName = 439;
inline constexpr int btnGetRomoteFile = 450;
inline constexpr int Progress = 460;

// The shortcut page.
inline constexpr int lblShortcutTitle = 501;
inline constexpr int lblShortcutDescription = 502;
inline constexpr int lblShortcutHeader = 503;
inline constexpr int lblShortcutName = 504;
inline constexpr int edtTitle = 505;
inline constexpr int lblShortcutTarget = 506;
inline constexpr int mmAppExeName = 507;
inline constexpr int bbtnCreateShortcut = 508;

// The finish page.
inline constexpr int lblFinish = 601;
inline constexpr int lblFinishSecond = 602;
inline constexpr int mmFinished = 603;
inline constexpr int lblFinishHint = 604;
inline constexpr int imgFinish = 605;

// The remote file chooser.
inline constexpr int Label1 = 701;
inline constexpr int lbClientFiles = 702;
inline constexpr int btnOk = 1;
inline constexpr int Button2 = 2;

// The password dialog: its prompt, its text box, and the buttons with the dialog identifiers of
// OK (1) and cancel (2).
inline constexpr int kPasswordPrompt = 801;
inline constexpr int kPasswordEdit = 802;
inline constexpr int kPasswordOk = 1;
inline constexpr int kPasswordCancel = 2;

}  // namespace px3::ui_ids
