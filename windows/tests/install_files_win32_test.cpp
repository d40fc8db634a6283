// The file operations of install and uninstall on the real file system (run
// under Wine on Linux), each test inside a fresh temporary folder.
#include "base/win32_resource.hpp"
#include "install/folder_tree_win32.hpp"
#include "install/install_win32.hpp"
#include "install/shortcut_win32.hpp"

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

namespace pellix {
namespace {

// Each test gets an empty folder under the user's temporary folder, builds its files there with
// the helpers below and checks the outcome through the file system itself. The folder name holds
// only the process id, so tests in one process use the same path one after another and depend on
// it being removed in between. That cleanup goes through remove_folder_tree, which is itself under
// test here.
bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void write_file(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    const unique_file file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
    // A fatal assertion returns only from this helper, which must therefore return void; the
    // calling test carries on.
    ASSERT_TRUE(file) << "cannot create the fixture file";
    DWORD written = 0;
    // A read-only attribute given at creation does not block this write, because it applies to
    // later opens and not to the handle that created the file.
    WriteFile(file.get(), "x", 1, &written, nullptr);
}

class InstallFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring temp(MAX_PATH, L'\0');
        // GetTempPathW returns the length without the terminator and ends the path with a
        // backslash, so the folder name can be appended directly.
        temp.resize(GetTempPathW(MAX_PATH, temp.data()));
        root_ = temp + L"pellix-install-test-" + std::to_wstring(GetCurrentProcessId());
        // CreateDirectoryW fails on an existing folder, so leftovers of an earlier run that had
        // the same process id must go first.
        remove_folder_tree(root_);
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
    }
    void TearDown() override { remove_folder_tree(root_); }

    std::wstring root_;
};

TEST_F(InstallFiles, SameFileResolvesBothPathsToOneFile) {
    const std::wstring a = root_ + L"\\a.exe";
    const std::wstring b = root_ + L"\\b.exe";
    write_file(a);
    write_file(b);

    EXPECT_TRUE(same_file(a, a));
    // The folder sub is never created; Windows folds "sub\.." away before the file is looked up.
    EXPECT_TRUE(same_file(a, root_ + L"\\sub\\..\\a.exe")) << "dots are resolved";
    EXPECT_TRUE(same_file(a, root_ + L"/A.EXE")) << "the file system's case rule holds";
    EXPECT_FALSE(same_file(a, b));
    EXPECT_FALSE(same_file(a, root_ + L"\\missing.exe"));
    // Even identical text gives false when there is no file behind it.
    EXPECT_FALSE(same_file(root_ + L"\\missing.exe", root_ + L"\\missing.exe"));
}

TEST_F(InstallFiles, CreateFoldersMakesMissingParentsAndAcceptsExisting) {
    const std::wstring folder = root_ + L"\\Programs\\Pellix Zoë";
    EXPECT_EQ(create_folders(folder), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(create_folders(folder), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(exists(folder));

    // A plain file stands where a parent folder is needed, so creation has to report an error.
    const std::wstring blocked = root_ + L"\\file";
    write_file(blocked);
    EXPECT_NE(create_folders(blocked + L"\\Pellix"), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(InstallFiles, RemoveFolderTreeTakesReadOnlyFilesAndNestedFolders) {
    const std::wstring folder = root_ + L"\\Pellix";
    ASSERT_EQ(create_folders(folder + L"\\deep\\deeper"), static_cast<DWORD>(ERROR_SUCCESS));
    write_file(folder + L"\\settings.txt");
    // Windows refuses to delete a file while it is read-only, so removal has to deal with the
    // attribute first.
    write_file(folder + L"\\deep\\locked.txt", FILE_ATTRIBUTE_READONLY);
    write_file(folder + L"\\deep\\deeper\\learned.txt");
    write_file(root_ + L"\\beside.txt");

    remove_folder_tree(folder);

    EXPECT_FALSE(exists(folder));
    EXPECT_TRUE(exists(root_ + L"\\beside.txt"));
    remove_folder_tree(folder); // a missing folder is no failure
}

TEST_F(InstallFiles, ShortcutReadsBackItsTargetAndDescription) {
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring link_path = root_ + L"\\Pellix.lnk";
    const std::wstring target = root_ + L"\\Programs\\Pellix.exe";
    write_file(link_path); // an older file is replaced
    ASSERT_EQ(create_folders(root_ + L"\\Programs"), static_cast<DWORD>(ERROR_SUCCESS));
    write_file(target);

    ASSERT_EQ(save_shortcut(link_path, target, L"Autocorrect test"), S_OK);

    // The link is read back from disk through a new shell object, so the checks see what was
    // actually saved.
    com_ptr<IShellLinkW> link;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               link.put_void()),
              S_OK);
    com_ptr<IPersistFile> file;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, file.put_void()), S_OK);
    ASSERT_EQ(file->Load(link_path.c_str(), STGM_READ), S_OK);
    wchar_t text[MAX_PATH] = {};
    ASSERT_EQ(link->GetPath(text, MAX_PATH, nullptr, 0), S_OK);
    // Compared as files and not as text, so another spelling of the path passes. The target must
    // exist for this, which is why it was written above.
    EXPECT_TRUE(same_file(text, target)) << "the link points elsewhere";
    ASSERT_EQ(link->GetDescription(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::wstring(text), L"Autocorrect test");
    // Both interfaces must be released before CoUninitialize closes the apartment.
    file.reset();
    link.reset();

    EXPECT_TRUE(FAILED(save_shortcut(root_ + L"\\missing\\Pellix.lnk", target, L"x")));
    // S_FALSE, for a thread already initialized, counts as success and needs its own
    // CoUninitialize; a failed call must not be balanced.
    if (SUCCEEDED(apartment)) {
        CoUninitialize();
    }
}

} // namespace
} // namespace pellix
