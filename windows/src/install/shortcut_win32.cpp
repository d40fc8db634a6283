/*
 * Builds a shell link in memory, then writes it to disk through a second interface of the same COM
 * object, stopping at the first call that fails.
 */
#include "install/shortcut_win32.hpp"

#include "base/win32_resource.hpp"

#include <objidl.h>
#include <shlobj.h>

namespace pellix {

HRESULT save_shortcut(const std::wstring& link_path, const std::wstring& target,
                      const std::wstring& description) {
    com_ptr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, link.put_void());
    if (FAILED(result)) {
        return result;
    }
    result = link->SetPath(target.c_str());
    if (FAILED(result)) {
        return result;
    }
    result = link->SetDescription(description.c_str());
    if (FAILED(result)) {
        return result;
    }
    com_ptr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.put_void());
    if (FAILED(result)) {
        return result;
    }
    // Nothing reaches the disk before this call, so an earlier failure leaves an existing shortcut
    // as it was.
    return file->Save(link_path.c_str(), TRUE);
}

} // namespace pellix
