// Binary standard streams and UTF-8 arguments. On Windows the C runtime opens
// the standard streams in text mode (CR LF translation, ^Z as end of file) and
// passes arguments in the ANSI code page, so both are taken from the system;
// elsewhere both are already bytes.
#include "platform_io.hpp"

#if defined(_WIN32)
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <memory>
#endif

namespace pellix::fix_tool {

void use_binary_stdio() {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

std::FILE* open_for_reading(const std::filesystem::path& file) {
#if defined(_WIN32)
    return _wfopen(file.c_str(), L"rb");
#else
    return std::fopen(file.c_str(), "rb");
#endif
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
#if defined(_WIN32)
    int count = 0;
    struct LocalFreeDeleter {
        void operator()(LPWSTR* p) const { LocalFree(p); }
    };
    const std::unique_ptr<LPWSTR, LocalFreeDeleter> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    if (wide) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i) {
            const LPWSTR argument = wide.get()[i];
            const int bytes =
                WideCharToMultiByte(CP_UTF8, 0, argument, -1, nullptr, 0, nullptr, nullptr);
            std::string utf8(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
            if (bytes > 0) {
                WideCharToMultiByte(CP_UTF8, 0, argument, -1, utf8.data(), bytes, nullptr, nullptr);
            }
            utf8.pop_back(); // the terminating NUL
            arguments.push_back(std::move(utf8));
        }
        return arguments;
    }
#endif
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

} // namespace pellix::fix_tool
