// The start-with-Windows value in the registry (run under Wine on Linux). The
// per-user hive is redirected to a scratch key for each test, so a developer's
// own value is never touched; every test starts with the value absent.
#include "state/run_value_win32.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellix {
namespace {

// Switches starting with Windows on and off in a redirected HKEY_CURRENT_USER and reads the
// registry back directly, so the results do not rest on the functions under test alone. Two stored
// values work together: the Run value holds the command, and the Task Manager switch can overrule
// it. The fixture creates its scratch key in the real hive before redirecting, and must undo the
// redirection before it can delete that key. The redirection holds for the whole process, so these
// tests cannot share a process with other threads using the user's hive.
struct StoredValue {
    LSTATUS status = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    // Size as the registry reports it, closing nul included; data stops before that nul.
    DWORD bytes = 0;
    std::wstring data;
};

StoredValue read_run_value() {
    StoredValue value;
    std::wstring buffer(4096, L'\0');
    value.bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    // RRF_NOEXPAND returns an expandable string as stored, with its variables still in it.
    value.status =
        RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, RRF_RT_ANY | RRF_NOEXPAND,
                     &value.type, buffer.data(), &value.bytes);
    if (value.status == ERROR_SUCCESS) {
        // Copying through c_str() cuts the 4096-character buffer at the first nul, so comparisons
        // do not see the padding.
        value.data = buffer.c_str();
    }
    return value;
}

// The Task Manager switch as stored: its type and bytes, or the status when absent.
struct StoredApproval {
    LSTATUS status = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

StoredApproval read_approval() {
    StoredApproval value;
    value.data.resize(256);
    DWORD bytes = static_cast<DWORD>(value.data.size());
    value.status = RegGetValueW(HKEY_CURRENT_USER, STARTUP_APPROVED_KEY, RUN_VALUE_NAME, RRF_RT_ANY,
                                &value.type, value.data.data(), &bytes);
    // Shrinks the 256-byte buffer to what was read so that whole vectors can be compared; a failed
    // read leaves it empty.
    value.data.resize(value.status == ERROR_SUCCESS ? bytes : 0);
    return value;
}

// Returns void because ASSERT_EQ needs that. A failure ends only this helper, and the calling test
// runs on.
void write_approval(DWORD type, const std::vector<BYTE>& data) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, STARTUP_APPROVED_KEY, RUN_VALUE_NAME, type,
                              data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
}

// Task Manager's "disabled": flags 3 and the time it was turned off.
const std::vector<BYTE> TURNED_OFF = {0x03, 0,    0,    0,    0x10, 0x2d,
                                      0x5e, 0x91, 0x4a, 0x6b, 0xdb, 0x01};
// Also the exact bytes expected when the program turns a disabled switch back on: flags 2 and the
// time cleared.
const std::vector<BYTE> APPROVED = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

std::wstring this_executable() {
    // Large enough for the longest path Windows supports; the returned length, which leaves out
    // the nul, then trims it.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

class RunValue : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_name_ =
            L"Software\\Pellix tests\\per-user hive " + std::to_wstring(GetCurrentProcessId());
        // Removes what a crashed run with the same process id may have left behind.
        RegDeleteTreeW(HKEY_CURRENT_USER, scratch_name_.c_str());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, scratch_name_.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &scratch_, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, scratch_), ERROR_SUCCESS);
        ASSERT_EQ(read_run_value().status, ERROR_FILE_NOT_FOUND);
    }
    void TearDown() override {
        // Has to come first: scratch_name_ is relative to the real hive, and while redirected the
        // deletes below would search inside the scratch key itself.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        // Still null when SetUp failed before creating the key, as TearDown runs even then.
        if (scratch_ != nullptr) {
            RegCloseKey(scratch_);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, scratch_name_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Pellix tests"); // only once empty
    }

    // Whether the value was written under the scratch key, not the real hive.
    bool stored_in_scratch_key() const {
        // Goes through the scratch handle instead of HKEY_CURRENT_USER, so it fails if the
        // redirection did not take effect.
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
    // The quotes keep a path with spaces in one piece, apart from the argument.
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
    // Written directly because set_start_with_windows stores REG_SZ. The size is in bytes and
    // counts the closing nul.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, REG_EXPAND_SZ,
                              data.c_str(),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);

    EXPECT_FALSE(start_with_windows_enabled());
}

TEST_F(RunValue, TaskManagerSwitchDecidesWhetherTheValueCounts) {
    set_start_with_windows(true);
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
        bool enabled;
    };
    // Only a binary value whose first byte is odd turns the start off: 0x03 and 0x01 have the
    // lowest bit set, 0x02 and 0x06 do not. The last row starts with 0x03 too, but its type makes
    // it count for nothing.
    const Case cases[] = {
        {"turned off (flags 3 and a time)", REG_BINARY, TURNED_OFF, false},
        {"any odd first byte", REG_BINARY, {0x01}, false},
        {"approved (flags 2)", REG_BINARY, APPROVED, true},
        {"approved with flags 6", REG_BINARY, {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"an empty binary value", REG_BINARY, {}, true},
        {"not a binary value", REG_DWORD, {0x03, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // Each write replaces the previous switch while the Run value stays, so the switch alone
        // decides the result.
        write_approval(c.type, c.data);
        EXPECT_EQ(start_with_windows_enabled(), c.enabled) << c.what;
    }
}

TEST_F(RunValue, OnAfterTaskManagerTurnedItOffMarksItApproved) {
    set_start_with_windows(true);
    write_approval(REG_BINARY, TURNED_OFF);
    ASSERT_FALSE(start_with_windows_enabled());

    // The Run value is already there, so this call matters for the switch: its first byte must go
    // from 3 to 2 and its time to zero.
    set_start_with_windows(true);

    const StoredApproval approval = read_approval();
    ASSERT_EQ(approval.status, ERROR_SUCCESS);
    EXPECT_EQ(approval.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(approval.data, APPROVED);
    EXPECT_TRUE(start_with_windows_enabled());
    EXPECT_EQ(read_run_value().status, ERROR_SUCCESS);
}

TEST_F(RunValue, OnLeavesAnApprovedOrMissingSwitchAlone) {
    set_start_with_windows(true); // no switch yet: none is written
    EXPECT_EQ(read_approval().status, ERROR_FILE_NOT_FOUND);

    // Differs from APPROVED on purpose: an unconditional rewrite would change 6 to 2 and be
    // noticed.
    const std::vector<BYTE> approved_with_flags_6 = {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    write_approval(REG_BINARY, approved_with_flags_6);
    set_start_with_windows(true);
    EXPECT_EQ(read_approval().data, approved_with_flags_6);
}

TEST_F(RunValue, OffDeletesTheTaskManagerSwitchToo) {
    set_start_with_windows(true);
    // Written by hand because turning on creates no switch; otherwise the check for its absence
    // would pass with nothing deleted.
    write_approval(REG_BINARY, TURNED_OFF);

    set_start_with_windows(false);

    EXPECT_EQ(read_run_value().status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(read_approval().status, ERROR_FILE_NOT_FOUND);
}

} // namespace
} // namespace pellix
