// pellix-fix: the correction engine on the command line. See fix_tool.hpp.
#include "fix_tool.hpp"
#include "platform_io.hpp"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    pellix::fix_tool::use_binary_stdio();
    return pellix::fix_tool::run_fix_tool(
        pellix::fix_tool::utf8_arguments(argc, argv),
        [] { return pellix::fix_tool::read_stream(stdin); }, std::cout, std::cerr);
}
