/*
 * Turns the user's choices into lines of key=value text and back, and moves that text to and from
 * disk. Reading starts from the default record and lets each recognised line change one field, so
 * an unknown line is passed over and a missing one leaves its default. Writing uses the same keys
 * and names that the reader compares with, so the two must change together. The load and save
 * overloads without a folder pass data_folder() to those that take one.
 */
#include "state/settings_file.hpp"

#include "base/data_folder.hpp"
#include "base/text_file.hpp"

namespace pellix {

std::string_view keyboard_choice_name(KeyboardChoice choice) {
    switch (choice) {
    case KeyboardChoice::Qwerty:
        return "qwerty";
    case KeyboardChoice::Zuro:
        return "zuro";
    // Auto shares the final return with any value outside the enumerators. The reader has no case
    // for "keyboard=auto"; it comes back as Auto because that is the default.
    case KeyboardChoice::Auto:
        break;
    }
    return "auto";
}

namespace {

constexpr std::string_view LANGUAGES_KEY = "languages=";

LanguageSet parse_languages(std::string_view codes) {
    LanguageSet languages = NO_LANGUAGES;
    while (!codes.empty()) {
        const std::size_t comma = codes.find(',');
        if (const std::optional<Language> language = language_coded(codes.substr(0, comma))) {
            languages |= language_bit(*language);
        }
        // npos + 1 would wrap to 0 and read the last code for ever, so that code ends the loop
        // with an empty view. "fr,es" gives "fr", then "es", then stops.
        codes = comma == std::string_view::npos ? std::string_view() : codes.substr(comma + 1);
    }
    return languages;
}

} // namespace

Settings parse_settings(std::string_view text) {
    Settings settings;
    for (const std::string_view line : trimmed_lines(without_byte_order_mark(text))) {
        if (line.starts_with(LANGUAGES_KEY)) {
            settings.languages = parse_languages(line.substr(LANGUAGES_KEY.size()));
        } else if (line == "paused=1") {
            // No line sets this back to false: "paused=0" after "paused=1" leaves the settings
            // paused.
            settings.paused = true;
        } else if (line == "keyboard=zuro") {
            settings.keyboard_choice = KeyboardChoice::Zuro;
        } else if (line == "keyboard=qwerty") {
            settings.keyboard_choice = KeyboardChoice::Qwerty;
        } else if (line.starts_with("spelling=")) {
            if (const std::optional<EnglishSpelling> spelling =
                    english_spelling_named(line.substr(9))) {
                settings.spelling = *spelling;
            }
        }
    }
    return settings;
}

std::string settings_text(const Settings& settings) {
    std::string text = "keyboard=";
    text += keyboard_choice_name(settings.keyboard_choice);
    text += settings.paused ? "\npaused=1\n" : "\npaused=0\n";
    if (settings.languages != NO_LANGUAGES) {
        text += LANGUAGES_KEY;
        // Empty until the first code is written, so no comma leads the list.
        std::string_view comma;
        for (const LanguageInfo& info : other_languages()) {
            if ((settings.languages & language_bit(info.language)) != 0) {
                text += comma;
                text += info.code;
                comma = ",";
            }
        }
        text += '\n';
    }
    text += "spelling=";
    text += english_spelling_name(settings.spelling);
    text += '\n';
    return text;
}

std::optional<Settings> load_settings(const std::filesystem::path& folder) {
    const std::optional<std::string> text = try_read_text_file(folder / SETTINGS_FILE_NAME);
    if (!text) {
        return std::nullopt;
    }
    return parse_settings(*text);
}

std::optional<Settings> load_settings() {
    return load_settings(data_folder());
}

void save_settings(const std::filesystem::path& folder, const Settings& settings) {
    try_replace_file(folder / SETTINGS_FILE_NAME, settings_text(settings));
}

void save_settings(const Settings& settings) {
    save_settings(data_folder(), settings);
}

} // namespace pellix
