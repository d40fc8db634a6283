// Resource ids of Pellix.exe, shared by the resource script and the code.
#pragma once

#define IDI_PELLIX_ICON 1
#define IDI_PELLIX_PAUSED_ICON 2
#define IDI_PELLIX_PAUSED_LIGHT_ICON 3 // paused, in a high-contrast theme with light text
#define IDI_PELLIX_PAUSED_DARK_ICON 4  // paused, in a high-contrast theme with dark text
#define IDR_FONT_REGULAR 10
#define IDR_FONT_SEMIBOLD 11
#define IDR_NOTICES 12 // the third-party notices, UTF-8 with LF line ends
