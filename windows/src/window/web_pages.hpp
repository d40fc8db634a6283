// The two web addresses the tray menu and the settings window open.
#pragma once

namespace pellix {

inline constexpr wchar_t PRODUCT_WEB_PAGE[] = L"https://pellix.app/";
inline constexpr wchar_t PRODUCT_WEB_HOST[] = L"pellix.app"; // the link text
inline constexpr wchar_t KEYBOARD_MAKER_WEB_PAGE[] = L"https://zuro.dev/";

} // namespace pellix
