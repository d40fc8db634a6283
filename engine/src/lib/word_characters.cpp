// The context cut, counted in UTF-16 units from the end of a UTF-8 text.
#include "pellix/word_characters.hpp"

namespace pellix {

std::string last_utf16_units(std::string_view text, std::size_t units) {
    std::size_t start = text.size();
    std::size_t taken = 0;
    while (start > 0 && taken < units) {
        const unicode::Decoded last = unicode::decode_last_utf8(text.substr(0, start));
        const std::size_t width = last.valid && last.code_point >= 0x10000 ? 2 : 1;
        if (taken + width > units) {
            // Only the low surrogate is left inside the cut.
            std::string cut = "\xEF\xBF\xBD";
            cut.append(text.substr(start));
            return cut;
        }
        taken += width;
        start -= last.length;
    }
    return std::string(text.substr(start));
}

} // namespace pellix
