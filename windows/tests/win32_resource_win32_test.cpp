// The handle owners under Wine: each kind knows its own invalid value, and
// closing a handle leaves the failure a caller is about to read alone.
#include "base/win32_resource.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pellix {
namespace {

// A file that fails to open is INVALID_HANDLE_VALUE, not null: a
// unique_file of it owns nothing (and must never be closed), a
// unique_handle of null owns nothing either.
TEST(UniqueFile, AFailedOpenOwnsNothing) {
    const unique_file missing(CreateFileW(L"C:\\no such folder\\no such file.txt", GENERIC_READ, 0,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(unique_file());
    EXPECT_FALSE(unique_handle());
    EXPECT_FALSE(unique_handle(nullptr));
}

TEST(UniqueFile, AnOpenFileIsOwnedAndReleasedToInvalid) {
    wchar_t folder[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0U);
    const std::wstring path = std::wstring(folder) + L"pellix-resource-test.txt";
    unique_file file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    ASSERT_TRUE(file);
    const HANDLE held = file.release();
    EXPECT_FALSE(file);
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
    file.reset(held);
    EXPECT_TRUE(file);
    file.reset();
    EXPECT_FALSE(file);
}

// A close that fails, as CloseHandle on a handle another owner closed does.
void close_and_fail(int) noexcept {
    SetLastError(ERROR_INVALID_HANDLE);
}
using failing_close = unique_resource<int, close_and_fail>;

// Closing on reset, or in a destructor on the way out of a failed call,
// keeps the last error the failed call set.
TEST(UniqueResource, ClosingKeepsTheLastError) {
    failing_close held(7);
    SetLastError(ERROR_FILE_NOT_FOUND);
    held.reset();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    {
        const failing_close scoped(8);
        SetLastError(ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A real handle the same way.
    unique_handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    SetLastError(ERROR_PATH_NOT_FOUND);
    event.reset();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

} // namespace
} // namespace pellix
