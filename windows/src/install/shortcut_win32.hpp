// The Start-menu shortcut, a shell link file saved through IShellLinkW and
// IPersistFile.
#pragma once

#include <windows.h>

#include <string>

namespace pellix {

// Saves a link to `target` with `description` at `link_path`, replacing any
// file there; nothing else of the link is set. COM must be initialised on the
// calling thread. Returns the first failure, or S_OK.
HRESULT save_shortcut(const std::wstring& link_path, const std::wstring& target,
                      const std::wstring& description);

} // namespace pellix
