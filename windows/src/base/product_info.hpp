// The product's identity as the version record, the Start-menu shortcut and the
// list of installed programs show it. One place, so the three never disagree:
// plain macros first, because the resource compiler reads this file too.
#pragma once

#define PELLIX_VERSION_MAJOR 0
#define PELLIX_VERSION_MINOR 1
#define PELLIX_VERSION_PATCH 2
#define PELLIX_VERSION_TEXT "0.1.2"
#define PELLIX_PUBLISHER_TEXT "VELDAKS"
#define PELLIX_PRODUCT_TEXT "Pellix"
#define PELLIX_DESCRIPTION_TEXT "Autocorrect that knows your keyboard"

#ifndef RC_INVOKED
namespace pellix {

inline constexpr wchar_t PRODUCT_NAME[] = L"" PELLIX_PRODUCT_TEXT;
inline constexpr wchar_t PRODUCT_VERSION[] = L"" PELLIX_VERSION_TEXT;
inline constexpr wchar_t PRODUCT_PUBLISHER[] = L"" PELLIX_PUBLISHER_TEXT;
// The file description of the version record and the shortcut's description.
inline constexpr wchar_t PRODUCT_DESCRIPTION[] = L"" PELLIX_DESCRIPTION_TEXT;

} // namespace pellix
#endif
