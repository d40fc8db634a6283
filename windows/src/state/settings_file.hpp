// The user's choices (keyboard, paused, English spelling, the other
// languages written) and the settings file that keeps them.
#pragma once

#include "pellix/engine.hpp"
#include "pellix/languages.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellix {

enum class KeyboardChoice : std::uint8_t { Auto = 0, Qwerty = 1, Zuro = 2 };

// "auto", "qwerty" or "zuro": the value written after "keyboard=".
std::string_view keyboard_choice_name(KeyboardChoice choice);

struct Settings {
    KeyboardChoice keyboard_choice = KeyboardChoice::Auto;
    bool paused = false;
    // A file without a spelling line is American, as every file was before
    // the choice existed.
    EnglishSpelling spelling = EnglishSpelling::American;
    LanguageSet languages = NO_LANGUAGES; // besides English
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Reads the settings from a file's text. Only the exact lines "keyboard=qwerty",
// "keyboard=zuro", "paused=1" and "spelling=" with a variety's name
// (english_spelling_name) change the defaults, after trimming; a later
// keyboard or spelling line wins over an earlier one. A line "languages=fr,es"
// names the other languages by their codes (unknown codes are passed over;
// the last such line counts); a file without one, as every file written
// before, has none. A byte-order mark at the start is ignored.
Settings parse_settings(std::string_view text);

// The file content: "keyboard=<name>\npaused=<0|1>\n", "languages=<codes>\n"
// when some are chosen, and "spelling=<variety>\n".
std::string settings_text(const Settings& settings);

// Nothing when settings.txt in `folder` is missing, unreadable or not valid UTF-8
// (start-up then treats this as a first run).
std::optional<Settings> load_settings(const std::filesystem::path& folder);
std::optional<Settings> load_settings(); // in data_folder()

// Replaces settings.txt in `folder`; the folder is not created. Failures are ignored.
void save_settings(const std::filesystem::path& folder, const Settings& settings);
void save_settings(const Settings& settings); // in data_folder()

} // namespace pellix
