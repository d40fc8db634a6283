/*
 * Supplies a window's fixed controls and its texts: a constant table, a heading joined from the
 * product constants, and notices with the line ends an edit control needs. It keeps no changing
 * state and makes no window calls.
 */
#include "window/about_layout.hpp"

#include "base/product_info.hpp"

#include <array>

namespace pellix {
namespace {

// Each rectangle is x, y, width, height. The box and Close both end at x = 640 (20 + 620, 540 +
// 100), 20 short of the client width.
constexpr std::array<ControlSpec, ABOUT_CONTROL_COUNT> CONTROLS{{
    {ID_ABOUT_HEADING, L"STATIC", L"", 0, {20, 18, 620, 44}, FontRole::Body},
    {ID_ABOUT_NOTICES,
     L"EDIT",
     L"",
     STYLE_EDIT_MULTILINE | STYLE_EDIT_AUTO_VSCROLL | STYLE_EDIT_READ_ONLY | STYLE_VSCROLL |
         STYLE_BORDER | STYLE_GROUP | STYLE_TAB_STOP,
     {20, 70, 620, 340},
     FontRole::Body},
    {ID_ABOUT_CLOSE,
     L"BUTTON",
     L"Close",
     STYLE_OWNER_DRAW | STYLE_GROUP | STYLE_TAB_STOP,
     {540, 426, 100, 34},
     FontRole::BodySemibold},
}};

} // namespace

std::span<const ControlSpec, ABOUT_CONTROL_COUNT> about_controls() {
    return CONTROLS;
}

std::wstring about_heading() {
    std::wstring text = PRODUCT_NAME;
    text += L" ";
    text += PRODUCT_VERSION;
    text += L" by ";
    text += PRODUCT_PUBLISHER;
    text += L". It is built with the work of others, under these terms:";
    return text;
}

std::string notices_for_display(std::string_view notices) {
    std::string text;
    text.reserve(notices.size() + notices.size() / 32);
    for (std::size_t i = 0; i < notices.size(); ++i) {
        const char c = notices[i];
        // "a\nb" becomes "a\r\nb", while "a\r\nb" is unchanged. Testing i == 0 first keeps a
        // leading LF from reading before the text.
        if (c == '\n' && (i == 0 || notices[i - 1] != '\r')) {
            text += '\r';
        }
        text += c;
    }
    return text;
}

} // namespace pellix
