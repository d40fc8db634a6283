// Starting a program that outlives the starting process.
#pragma once

#include <windows.h>

#include <string>

namespace pellix {

// Starts `program` with `command_line` (its first token names the program) in
// `folder`, closes both handles at once and waits for nothing. Returns
// ERROR_SUCCESS or the reason it could not be started.
DWORD start_detached(const std::wstring& program, std::wstring command_line,
                     const std::wstring& folder, DWORD creation_flags);

} // namespace pellix
