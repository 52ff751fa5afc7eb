#pragma once

// The texts that only the windows show (GBK bytes): labels, group and button captions, font
// names. The texts the wizard's logic changes live with the logic (app/app_texts.h).
namespace px3::ui_texts {

extern const char kFontSong[];
extern const char kFontHei[];

// The welcome page.
extern const char kWelcomeSecondLine[];
extern const char kTaskNumberOne[];
extern const char kTaskNumberTwo[];

// The fetch page.
extern const char kFetchTitle[];
extern const char kFetchDescription[];
extern const char kFetchNoteOne[];
extern const char kFetchNoteTwo[];
extern const char kFetchNoteThree[];
extern const char kPasswordNeeded[];
extern const char kFetchOptions[];
extern const char kOptionWholeClient[];
extern const char kOptionSingleFile[];
extern const char kFileOptions[];
extern const char kRemoteFileLabel[];
extern const char kLocalFileLabel[];
extern const char kBackslash[];
extern const char kFetchButton[];

// The shortcut page.
extern const char kShortcutTitle[];
extern const char kShortcutDescription[];
extern const char kShortcutNameLabel[];
extern const char kShortcutTargetLabel[];
extern const char kCreateButton[];

// The finish page.
extern const char kFinishSecondLine[];
extern const char kFinishHint[];

// The remote file chooser and the password dialog.
extern const char kChooserCaption[];
extern const char kChooserHeading[];
extern const char kOkButton[];
extern const char kCancelButton[];

}  // namespace px3::ui_texts
