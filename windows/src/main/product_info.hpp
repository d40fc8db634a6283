// File: main/product_info.hpp
// The product's identity as the version record, the Start-menu shortcut and the
// list of installed programs show it. One place, so the three never disagree.
#pragma once

namespace pellix {

inline constexpr wchar_t PRODUCT_NAME[] = L"Pellix";
inline constexpr wchar_t PRODUCT_VERSION[] = L"0.1.2";
inline constexpr wchar_t PRODUCT_PUBLISHER[] = L"VELDAKS";
// The file description of the version record and the shortcut's description.
inline constexpr wchar_t PRODUCT_DESCRIPTION[] = L"Autocorrect that knows your keyboard";

} // namespace pellix
