// The few Win32 virtual-key codes, input flags, hook codes and window messages
// the typing pipeline works with, as constants for code that does not include
// <windows.h>. Where <windows.h> is already in, its own macros (same names,
// same values) are used instead.
#pragma once

#include <cstdint>

#ifndef VK_BACK
namespace pellix {

inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_LCONTROL = 0xA2;
inline constexpr std::uint32_t VK_RCONTROL = 0xA3;
inline constexpr std::uint32_t VK_LMENU = 0xA4;
inline constexpr std::uint32_t VK_RMENU = 0xA5;
inline constexpr std::uint32_t VK_CAPITAL = 0x14;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_INSERT = 0x2D;
inline constexpr std::uint32_t VK_LWIN = 0x5B;
inline constexpr std::uint32_t VK_RWIN = 0x5C;
inline constexpr std::uint32_t VK_LSHIFT = 0xA0;
inline constexpr std::uint32_t VK_RSHIFT = 0xA1;
inline constexpr std::uint32_t VK_OEM_1 = 0xBA;      // ; and : on US keyboards
inline constexpr std::uint32_t VK_OEM_COMMA = 0xBC;  // ,
inline constexpr std::uint32_t VK_OEM_MINUS = 0xBD;  // -
inline constexpr std::uint32_t VK_OEM_PERIOD = 0xBE; // .
inline constexpr std::uint32_t VK_OEM_2 = 0xBF;      // / and ?
inline constexpr std::uint32_t VK_OEM_3 = 0xC0;      // ` and ~
inline constexpr std::uint32_t VK_OEM_7 = 0xDE;      // ' and "
inline constexpr std::uint32_t VK_PROCESSKEY = 0xE5; // the key went to an IME
inline constexpr std::uint32_t VK_PACKET = 0xE7;

inline constexpr std::uint32_t KEYEVENTF_KEYUP = 0x0002;
inline constexpr std::uint32_t KEYEVENTF_UNICODE = 0x0004;

inline constexpr int HC_ACTION = 0;

inline constexpr std::uintptr_t WM_KEYDOWN = 0x0100;
inline constexpr std::uintptr_t WM_KEYUP = 0x0101;
inline constexpr std::uintptr_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uintptr_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uintptr_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uintptr_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uintptr_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uintptr_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uintptr_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uintptr_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uintptr_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uintptr_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uintptr_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uintptr_t WM_XBUTTONDOWN = 0x020B;

} // namespace pellix
#endif
