/*
 * Provides three custom window classes for wizard pages. The page paints its own background from a
 * PageLook and forwards its children's notifications to the main window. The illustration is
 * painted proportionally to its size. The shadow text is a maroon caption with a grey drop shadow
 * that sizes itself to its text. Each page owns a heap PageLook in GWLP_USERDATA, created by
 * CreateWizardPage and deleted at WM_NCDESTROY. The shadow text reads its parent's PageLook to
 * repaint the page behind its letters. OnWhite tells whether a control lies on a white area of a
 * page.
 */
#include "ui/win32/wizard_page.h"

#include <string>

namespace px3::ui {

namespace {

// Class names, each registered on first use by the matching Create function.
constexpr char kPageClass[] = "Px3WizardPage";
constexpr char kIllustrationClass[] = "Px3Illustration";
constexpr char kShadowTextClass[] = "Px3ShadowText";

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr COLORREF kShadowGrey = RGB(193, 193, 193);

// Null for a page whose PageLook is not yet stored, or has already been freed at WM_NCDESTROY.
// Every caller checks for null.
const PageLook* LookOf(HWND page) {
    return reinterpret_cast<const PageLook*>(GetWindowLongPtrA(page, GWLP_USERDATA));
}

void PaintPageBackground(HWND page, HDC dc, const PageLook& look) {
    RECT client{};
    GetClientRect(page, &client);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // A white page is white throughout. Otherwise the page is button face with a white header
    // strip headerHeight pixels tall.
    FillRect(dc, &client, look.white ? white : GetSysColorBrush(COLOR_BTNFACE));
    if (look.headerHeight > 0) {
        RECT header{0, 0, client.right, look.headerHeight};
        FillRect(dc, &header, white);
        RECT under{0, look.headerHeight, client.right, look.headerHeight + 2};
        // A 2-pixel sunken line marks the bottom of the header, and another marks the bottom of
        // the page.
        DrawEdge(dc, &under, EDGE_SUNKEN, BF_TOP);
    }
    RECT bottom{0, client.bottom - 2, client.right, client.bottom};
    DrawEdge(dc, &bottom, EDGE_SUNKEN, BF_TOP);
}

LRESULT CALLBACK PageProcedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Until the PageLook is stored, erasing goes to DefWindowProcA. With the class's null
            // brush, that paints nothing.
            if (const PageLook* look = LookOf(page)) {
                PaintPageBackground(page, reinterpret_cast<HDC>(wparam), *look);
                return 1;
            }
            break;
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            // Children's notifications and colour queries are relayed to the main window, so its
            // handlers see them as if from its own children. Its answer, such as a brush for a
            // colour query, is returned unchanged.
            return SendMessageA(GetParent(page), message, wparam, lparam);
        case WM_NCDESTROY:
            // The PageLook came from new in CreateWizardPage. The slot is cleared so that no later
            // message reads freed memory.
            delete LookOf(page);
            SetWindowLongPtrA(page, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcA(page, message, wparam, lparam);
}

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
    // Linear interpolation per channel: step 0 gives from, and step equal to steps gives to.
    // Example: red from 12 to 40 at step 32 of 63 gives 12 + 28*32/63 = 12 + 14 = 26.
    const auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

void FillEllipse(HDC dc, COLORREF color, int left, int top, int right, int bottom) {
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // The null pen draws no outline, so only the fill shows.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, left, top, right, bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    // The brush is deselected before it is deleted.
    DeleteObject(brush);
}

void FillBox(HDC dc, COLORREF color, int left, int top, int right, int bottom) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT box{left, top, right, bottom};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

// A deep blue to sea green gradient with a rising sun, a screen showing a rising chart and
// rolling hills, all proportional to the window's size.
void PaintIllustration(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right;
    const int h = client.bottom;
    if (w <= 0 || h <= 0) {
        return;
    }
    constexpr int kBands = 64;
    // Band edges are computed from h, so neighbouring bands meet exactly and the last band ends at
    // h. For h = 309, band 63 spans 304 to 309.
    for (int band = 0; band < kBands; ++band) {
        FillBox(dc, Blend(RGB(12, 40, 110), RGB(40, 160, 150), band, kBands - 1), 0,
                h * band / kBands, w, h * (band + 1) / kBands);
    }
    // Both the width and the height of the sun come from w*35/100, so it stays round whatever the
    // window's aspect ratio.
    FillEllipse(dc, RGB(250, 200, 80), w * 55 / 100, h * 6 / 100, w * 90 / 100,
                h * 6 / 100 + w * 35 / 100);
    // The hills extend past the client area and are clipped to it.
    FillEllipse(dc, RGB(30, 120, 90), -w / 2, h * 78 / 100, w * 9 / 10, h * 130 / 100);
    FillEllipse(dc, RGB(20, 95, 75), w / 4, h * 84 / 100, w * 17 / 10, h * 140 / 100);

    const int screenLeft = w * 15 / 100;
    const int screenTop = h * 35 / 100;
    const int screenRight = w * 85 / 100;
    const int screenBottom = h * 58 / 100;
    FillBox(dc, RGB(230, 236, 245), screenLeft, screenTop, screenRight, screenBottom);
    // The inner dark fill leaves a 4-pixel light bezel around the screen.
    FillBox(dc, RGB(25, 50, 90), screenLeft + 4, screenTop + 4, screenRight - 4, screenBottom - 4);
    FillBox(dc, RGB(230, 236, 245), (screenLeft + screenRight) / 2 - 3, screenBottom,
            (screenLeft + screenRight) / 2 + 3, screenBottom + h * 4 / 100);
    FillBox(dc, RGB(230, 236, 245), w * 35 / 100, screenBottom + h * 4 / 100, w * 65 / 100,
            screenBottom + h * 4 / 100 + 4);
    // The screen's inner width is split into 7 slots, and the bars fill slots 1, 3 and 5.
    const int barWidth = (screenRight - screenLeft - 8) / 7;
    for (int bar = 0; bar < 3; ++bar) {
        const int left = screenLeft + 4 + barWidth * (2 * bar + 1);
        // Bar heights rise by thirds of the inner screen height. For h = 300 the screen spans 105
        // to 174, so the bar tops are 150, 132 and 113.
        const int top = screenBottom - 6 - (screenBottom - screenTop - 14) * (bar + 1) / 3;
        FillBox(dc, Blend(RGB(90, 200, 120), RGB(250, 200, 80), bar, 2), left, top, left + barWidth,
                screenBottom - 6);
    }
}

LRESULT CALLBACK IllustrationProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            // WM_PAINT covers the whole client area, so erasing is skipped and the area is not
            // cleared first.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            PaintIllustration(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

HFONT ShadowTextFont(HWND window) {
    // The font handle stored by WM_SETFONT. Nothing in this file deletes it.
    return reinterpret_cast<HFONT>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The text's extent in its font, and the shadow's offset (a sixteenth of the font's height).
SIZE ShadowTextExtent(HWND window, const std::string& text, int& offset) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, ShadowTextFont(window));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // Example: tmHeight 64 gives an offset of 4. Any height under 16 still gets an offset of 1.
    offset = metrics.tmHeight / 16 > 0 ? metrics.tmHeight / 16 : 1;
    return size;
}

void PaintShadowText(HWND window, HDC dc) {
    const std::string text = WindowText(window);
    int offset = 0;
    // Only the offset is needed here; the returned size is ignored.
    ShadowTextExtent(window, text, offset);
    // The page shows through around the letters: the header strip, and the sunken line under it
    // where the letters reach down to it.
    HWND page = GetParent(window);
    if (const PageLook* look = LookOf(page)) {
        POINT origin{0, 0};
        // This window's origin in page coordinates. Shifting the viewport by its negative lets the
        // page painter work in page coordinates, with drawing clipped to this window.
        MapWindowPoints(window, page, &origin, 1);
        POINT previous{};
        OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
        PaintPageBackground(page, dc, *look);
        // The origin is restored before the text is drawn at this window's own coordinates.
        SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    }
    HGDIOBJ old = SelectObject(dc, ShadowTextFont(window));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kShadowGrey);
    // The shadow is drawn first and the maroon text over it, so the grey shows only below and to
    // the right.
    TextOutA(dc, offset, offset, text.c_str(), static_cast<int>(text.size()));
    SetTextColor(dc, kMaroon);
    TextOutA(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old);
}

void FitShadowText(HWND window) {
    int offset = 0;
    const SIZE size = ShadowTextExtent(window, WindowText(window), offset);
    // The window grows by the offset so the shadow fits. Example: a 200×48 text with offset 3
    // gives a 203×51 window.
    SetWindowPos(window, nullptr, 0, 0, size.cx + offset, size.cy + offset,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK ShadowTextProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SETFONT:
            // wparam carries the font. The redraw flag in lparam is ignored, because FitShadowText
            // always invalidates.
            SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(wparam));
            FitShadowText(window);
            return 0;
        case WM_GETFONT:
            return static_cast<LRESULT>(GetWindowLongPtrA(window, GWLP_USERDATA));
        case WM_SETTEXT: {
            // The new text is stored first, so FitShadowText measures the new text rather than the
            // old one.
            const LRESULT result = DefWindowProcA(window, message, wparam, lparam);
            FitShadowText(window);
            return result;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            PaintShadowText(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

HWND CreateWizardPage(HWND mainWindow, int id, const PageLook& look, const DpiScale& scale) {
    RegisterWindowClass(kPageClass, PageProcedure, nullptr);
    // Created without WS_VISIBLE, at a 460×309 96-DPI size and with the given control id. Showing
    // the page is left to the caller.
    HWND page = CreateWindowExA(WS_EX_CONTROLPARENT, kPageClass, "", WS_CHILD | WS_CLIPSIBLINGS, 0,
                                0, scale(460), scale(309), mainWindow,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
    // headerHeight is scaled once here, so painting and OnWhite work directly in pixels.
    // PageProcedure frees this allocation at WM_NCDESTROY.
    auto* scaled = new PageLook{look.white, scale(look.headerHeight)};
    SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(scaled));
    return page;
}

bool OnWhite(HWND control) {
    HWND page = GetParent(control);
    char className[32] = {};
    GetClassNameA(page, className, sizeof className);
    // Only children of a wizard page are considered; a control with any other parent gets false.
    if (std::string(className) != kPageClass) {
        return false;
    }
    const PageLook* look = LookOf(page);
    if (look == nullptr) {
        return false;
    }
    if (look->white) {
        return true;
    }
    RECT rect = WindowRect(control);
    // Maps the rectangle from screen to page coordinates, treating its two corners as two points.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    // On a grey page, a control whose top lies inside the header strip counts as on white, e.g. a
    // top of 10 under a header of 60.
    return rect.top < look->headerHeight;
}

HWND CreateIllustration(HWND page, int id, int width, int height, const DpiScale& scale) {
    // Redraw on any resize, because the whole picture is proportional to the window's size.
    RegisterWindowClass(kIllustrationClass, IllustrationProcedure, nullptr,
                        CS_HREDRAW | CS_VREDRAW);
    return CreateWindowExA(0, kIllustrationClass, "", WS_CHILD | WS_VISIBLE, 0, 0, scale(width),
                           scale(height), page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

HWND CreateShadowText(HWND page, const char* text, int id, int left, int top, HFONT font,
                      const DpiScale& scale) {
    RegisterWindowClass(kShadowTextClass, ShadowTextProcedure, nullptr);
    // Created 0 by 0. The WM_SETFONT below stores the font and gives the window its first fitted
    // size.
    HWND window = CreateWindowExA(
        0, kShadowTextClass, text, WS_CHILD | WS_VISIBLE, scale(left), scale(top), 0, 0, page,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

}  // namespace px3::ui
