#include "worker/typed_before.hpp"

#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"

namespace pellix {

namespace {

// Keeps the last TYPED_BEFORE_LIMIT bytes, starting at a space so that no
// word is cut in half; a tail without a space keeps no word at all.
void keep_tail(std::string& text) {
    if (text.size() <= TYPED_BEFORE_LIMIT) {
        return;
    }
    const std::size_t space = text.find(' ', text.size() - TYPED_BEFORE_LIMIT);
    text.erase(0, space == std::string::npos ? text.size() : space);
}

void start_tracking(TypedBefore& typed) {
    forget_typed(typed);
    typed.known = true;
}

} // namespace

void forget_typed(TypedBefore& typed) {
    typed.known = false;
    typed.text.clear();
    typed.element_seen = false;
    typed.runtime_id.clear();
    typed.element_window = 0;
}

void add_typed(TypedBefore& typed, std::string_view shown, bool start_seen) {
    if (!typed.known) {
        // The word just ended may be the tail of a longer one: only what
        // follows a start the worker saw counts.
        if (start_seen) {
            start_tracking(typed);
        }
        return;
    }
    typed.text.append(shown);
    keep_tail(typed.text);
}

void start_typed_line(TypedBefore& typed) {
    start_tracking(typed);
}

void erase_typed(TypedBefore& typed) {
    if (!typed.known || typed.text.empty()) {
        forget_typed(typed);
        return;
    }
    typed.text.resize(typed.text.size() - unicode::last_code_point_length(typed.text));
}

void take_back_typed(TypedBefore& typed, std::string_view shown) {
    if (!typed.known || !typed.text.ends_with(shown)) {
        forget_typed(typed);
        return;
    }
    typed.text.resize(typed.text.size() - shown.size());
}

void note_typed_element(TypedBefore& typed, const std::vector<std::int32_t>& runtime_id,
                        WindowId element_window) {
    if (!typed.known) {
        return;
    }
    if (!typed.element_seen) {
        typed.element_seen = true;
        typed.runtime_id = runtime_id;
        typed.element_window = element_window;
        return;
    }
    if (typed.runtime_id != runtime_id || typed.element_window != element_window) {
        forget_typed(typed);
    }
}

std::optional<std::string_view> typed_context(const TypedBefore& typed) {
    std::string_view rest = typed.text;
    while (!rest.empty()) {
        const unicode::Decoded c = unicode::decode_utf8(rest);
        if (c.valid && is_word_letter(c.code_point)) {
            return std::string_view(typed.text);
        }
        rest.remove_prefix(c.length);
    }
    return std::nullopt;
}

} // namespace pellix
