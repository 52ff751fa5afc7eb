#pragma once

#include <windows.h>

#include <ostream>
#include <string>

#include "app/maintenance_view.h"

// Reading windows, mostly another process's: controls by identifier, texts as GBK bytes, places,
// fonts, message boxes; and pressing their buttons.
namespace px3::uitest {

// The descendant window with this control identifier (the first in window order).
HWND Descendant(HWND root, int id);
std::string Text(HWND window);
// The text of a list box's entry.
std::string ListEntry(HWND list, int index);
// The window's rectangle in the client coordinates of reference.
RECT RectIn(HWND window, HWND reference);
SIZE ClientSize(HWND window);

// The font of a window of this process (a font handle means nothing to another process).
struct FontInfo {
    std::string face;
    LONG height = 0;
    LONG weight = 0;
    BYTE charset = 0;
};
FontInfo FontOf(HWND window);

// Presses a button without waiting for what its click does.
void Click(HWND button);
// Posts a key press (down and up) to a window, and a character, as typing does.
void PressKey(HWND window, WORD key);
void TypeText(HWND window, const std::string& text);

struct MessageBoxContents {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    bool hasOk = false;
    bool hasYes = false;
    bool hasNo = false;

    bool operator==(const MessageBoxContents&) const = default;
};
// How a test failure shows a box: its texts as GBK bytes in hexadecimal escapes.
void PrintTo(const MessageBoxContents& contents, std::ostream* out);
MessageBoxContents ReadMessageBox(HWND box);
// Answers a message box with the button of this identifier (IDOK, IDYES, IDNO).
void AnswerMessageBox(HWND box, int id);

}  // namespace px3::uitest
