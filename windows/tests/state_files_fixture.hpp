// Helpers for the state-file tests: a private temporary folder, raw file access
// that bypasses the code under test, and a scoped APPDATA value.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace pellix::fixture {

// A new empty folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        const auto name = "pellix-test-" + std::to_string(random()) + std::to_string(random());
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// The file's bytes, or nothing when it does not exist.
inline std::optional<std::string> read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets or unsets APPDATA for one test and puts the old value back afterwards.
class ScopedAppdata {
public:
    using Native = std::filesystem::path::string_type;

    ScopedAppdata() : old_(get()) {}
    ~ScopedAppdata() { set(old_); }
    ScopedAppdata(const ScopedAppdata&) = delete;
    ScopedAppdata& operator=(const ScopedAppdata&) = delete;

    static void set(const std::optional<Native>& value) {
#ifdef _WIN32
        // "APPDATA=" with nothing after the sign removes the variable.
        const std::wstring entry = L"APPDATA=" + value.value_or(Native());
        _wputenv(entry.c_str());
#else
        if (value) {
            setenv("APPDATA", value->c_str(), 1);
        } else {
            unsetenv("APPDATA");
        }
#endif
    }

private:
    static std::optional<Native> get() {
#ifdef _WIN32
        const wchar_t* value = _wgetenv(L"APPDATA");
#else
        const char* value = std::getenv("APPDATA");
#endif
        return value != nullptr ? std::optional<Native>(value) : std::nullopt;
    }

    std::optional<Native> old_;
};

} // namespace pellix::fixture
