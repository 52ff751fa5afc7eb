/*
 * Creates the windows' GDI fonts with the GB2312 character set, scaling pixel heights given at 96
 * DPI. UiFonts owns three of them and deletes them together.
 */
#include "ui/win32/ui_fonts.h"

#include "ui/win32/ui_texts.h"

namespace px3::ui {

namespace {

HFONT CreateUiFont(const char* face, int height, int weight) {
    // A negative height requests that character height in pixels, internal leading excluded,
    // rather than that cell height.
    return CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace

HFONT CreateSongFont(const DpiScale& scale, int height96, int weight) {
    return CreateUiFont(ui_texts::kFontSong, scale(height96), weight);
}

UiFonts::UiFonts(const DpiScale& scale)
    : normal_(CreateSongFont(scale, 12, FW_NORMAL)),
      bold_(CreateSongFont(scale, 12, FW_BOLD)),
      header_(CreateUiFont(ui_texts::kFontHei, scale(48), FW_BOLD)) {}

UiFonts::~UiFonts() {
    DeleteObject(normal_);
    DeleteObject(bold_);
    DeleteObject(header_);
}

}  // namespace px3::ui
