#pragma once

#include <windows.h>

#include "ui/win32/window_support.h"

namespace px3::ui {

// How a wizard page looks behind its controls: all white (welcome, finish), or a white header
// strip of the given height (fetch, shortcut); sunken lines under the strip and along the
// bottom.
struct PageLook {
    bool white = false;
    int headerHeight = 0;
};

// A page of the main window: a child window without tabs that the program shows and hides. It
// paints its background and passes its controls' notifications (commands, colours, owner-drawn
// buttons) on to the main window.
HWND CreateWizardPage(HWND mainWindow, int id, const PageLook& look, const DpiScale& scale);

// Whether a control of a page stands on white: anywhere on a white page, or inside the header
// strip.
bool OnWhite(HWND control);

// The illustration of the welcome and finish pages: a picture of our own drawn to the size of
// its window.
HWND CreateIllustration(HWND page, int id, int width, int height, const DpiScale& scale);

// The large header text: maroon on white with a grey shadow, in the given font, sized to its
// text; its window text is the text shown.
HWND CreateShadowText(HWND page, const char* text, int id, int left, int top, HFONT font,
                      const DpiScale& scale);

}  // namespace px3::ui
