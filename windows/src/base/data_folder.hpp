// The per-user folder that holds the state files, and their names.
#pragma once

#include <filesystem>
#include <string_view>

namespace pellix {

inline constexpr std::string_view DATA_FOLDER_NAME = "Pellix";
inline constexpr std::string_view SETTINGS_FILE_NAME = "settings.txt";
inline constexpr std::string_view LEARNED_FILE_NAME = "learned.txt";
inline constexpr std::string_view STATS_FILE_NAME = "stats.txt";
inline constexpr std::string_view USER_APPS_FILE_NAME = "apps.txt";

// APPDATA with "Pellix" appended after exactly one separator, or the relative
// "Pellix" when APPDATA is unset or empty. The variable is read on every call.
std::filesystem::path data_folder();

// The same rule for a given APPDATA value (native encoding); empty means unset.
std::filesystem::path data_folder_in(std::filesystem::path::string_type appdata);

// Creates data_folder() and any missing parents; a failure is ignored.
void create_data_folder();

// data_folder() / "learned.txt", the path the worker appends learned words to.
std::filesystem::path learned_words_path();

// data_folder() / "apps.txt", the user's own applications to leave alone.
std::filesystem::path user_apps_path();

} // namespace pellix
