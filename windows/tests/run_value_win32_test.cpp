// The start-with-Windows value in the registry (run under Wine on Linux). The
// per-user hive is redirected to a scratch key for each test, so a developer's
// own value is never touched; every test starts with the value absent.
#include "main/run_value_win32.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace pellix {
namespace {

struct StoredValue {
    LSTATUS status = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    DWORD bytes = 0;
    std::wstring data;
};

StoredValue read_run_value() {
    StoredValue value;
    std::wstring buffer(4096, L'\0');
    value.bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    value.status =
        RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, RRF_RT_ANY | RRF_NOEXPAND,
                     &value.type, buffer.data(), &value.bytes);
    if (value.status == ERROR_SUCCESS) {
        value.data = buffer.c_str();
    }
    return value;
}

std::wstring this_executable() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

class RunValue : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_name_ =
            L"Software\\Pellix tests\\per-user hive " + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, scratch_name_.c_str());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, scratch_name_.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &scratch_, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, scratch_), ERROR_SUCCESS);
        ASSERT_EQ(read_run_value().status, ERROR_FILE_NOT_FOUND);
    }
    void TearDown() override {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (scratch_ != nullptr) {
            RegCloseKey(scratch_);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, scratch_name_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Pellix tests"); // only once empty
    }

    // Whether the value was written under the scratch key, not the real hive.
    bool stored_in_scratch_key() const {
        return RegGetValueW(scratch_, RUN_KEY, RUN_VALUE_NAME, RRF_RT_ANY, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
    }

private:
    std::wstring scratch_name_;
    HKEY scratch_ = nullptr;
};

TEST_F(RunValue, OnStoresTheQuotedPathAndBackgroundWithItsNul) {
    set_start_with_windows(true);

    const StoredValue value = read_run_value();
    ASSERT_EQ(value.status, ERROR_SUCCESS);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
    const std::wstring expected = L"\"" + this_executable() + L"\" --background";
    EXPECT_EQ(value.data, expected);
    EXPECT_EQ(value.bytes, (expected.size() + 1) * sizeof(wchar_t));
    EXPECT_TRUE(start_with_windows_enabled());
    EXPECT_TRUE(stored_in_scratch_key());
}

TEST_F(RunValue, OffDeletesTheValue) {
    set_start_with_windows(true);
    set_start_with_windows(false);

    EXPECT_EQ(read_run_value().status, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(start_with_windows_enabled());
    set_start_with_windows(false); // deleting an absent value is harmless
    EXPECT_EQ(read_run_value().status, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(start_with_windows_enabled());
}

TEST_F(RunValue, ExpandStringValueCountsAsOff) {
    const std::wstring data = run_value_data(L"%LOCALAPPDATA%\\Programs\\Pellix\\Pellix.exe");
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, REG_EXPAND_SZ,
                              data.c_str(),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);

    EXPECT_FALSE(start_with_windows_enabled());
}

} // namespace
} // namespace pellix
