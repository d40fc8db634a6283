// Applications in which words are never corrected: code editors and
// terminals, where text is not prose, and document applications that correct
// on their own. Entries are lowercase image file names.
#pragma once

#include <array>
#include <string_view>

namespace pellix {

inline constexpr std::array<std::string_view, 45> CODE_TOOL_PROCESSES = {
    "code.exe",
    "code - insiders.exe",
    "cursor.exe",
    "windsurf.exe",
    "zed.exe",
    "devenv.exe",
    "sublime_text.exe",
    "notepad++.exe",
    "vim.exe",
    "gvim.exe",
    "nvim-qt.exe",
    "emacs.exe",
    "idea64.exe",
    "pycharm64.exe",
    "webstorm64.exe",
    "rider64.exe",
    "clion64.exe",
    "goland64.exe",
    "phpstorm64.exe",
    "rubymine64.exe",
    "datagrip64.exe",
    "studio64.exe",
    "rstudio.exe",
    "spyder.exe",
    "ssms.exe",
    "arduino ide.exe",
    "kicad.exe",
    "eeschema.exe",
    "pcbnew.exe",
    "windowsterminal.exe",
    "wt.exe",
    "openconsole.exe",
    "conhost.exe",
    "cmd.exe",
    "powershell.exe",
    "pwsh.exe",
    "powershell_ise.exe",
    "mintty.exe",
    "alacritty.exe",
    "wezterm-gui.exe",
    "putty.exe",
    "kitty.exe",
    "tabby.exe",
    "hyper.exe",
    "warp.exe",
};

inline constexpr std::array<std::string_view, 7> DOCUMENT_APP_PROCESSES = {
    "notepad.exe", "winword.exe",  "outlook.exe", "olk.exe",
    "onenote.exe", "powerpnt.exe", "soffice.bin",
};

// True when the (already lowercased) process name is on either list.
bool is_excluded_process(std::string_view process_name);

} // namespace pellix
