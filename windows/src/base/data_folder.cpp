// Reads APPDATA in the platform's own encoding: on Windows the variable is
// read as UTF-16 so that a profile path outside the ANSI code page survives.
#include "base/data_folder.hpp"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace pellix {
namespace {

using NativeString = std::filesystem::path::string_type;

NativeString read_appdata() {
#ifdef _WIN32
#ifdef _MSC_VER
#pragma warning(suppress : 4996) // _wgetenv: the value is copied at once
#endif
    const wchar_t* value = _wgetenv(L"APPDATA");
#else
    const char* value = std::getenv("APPDATA");
#endif
    return value != nullptr ? NativeString(value) : NativeString();
}

bool is_separator(std::filesystem::path::value_type c) {
#ifdef _WIN32
    return c == L'\\' || c == L'/';
#else
    return c == '/';
#endif
}

} // namespace

std::filesystem::path data_folder_in(NativeString appdata) {
    const std::filesystem::path name(DATA_FOLDER_NAME);
    if (appdata.empty()) {
        return name;
    }
    while (!appdata.empty() && is_separator(appdata.back())) {
        appdata.pop_back();
    }
    appdata += std::filesystem::path::preferred_separator;
    appdata += name.native();
    return std::filesystem::path(std::move(appdata));
}

std::filesystem::path data_folder() {
    return data_folder_in(read_appdata());
}

void create_data_folder() {
    std::error_code ignored;
    std::filesystem::create_directories(data_folder(), ignored);
}

std::filesystem::path learned_words_path() {
    return data_folder() / LEARNED_FILE_NAME;
}

std::filesystem::path user_apps_path() {
    return data_folder() / USER_APPS_FILE_NAME;
}

} // namespace pellix
