// Reading the text before the caret of a classic edit control from its whole
// value and its EM_GETSEL answer, the last of the three ways text is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellix {

// Values longer than this are not read.
inline constexpr std::size_t LARGEST_EDIT_TEXT = 65535;

// Whether the class name marks a classic edit control ("Edit", "RichEdit20W",
// "RICHEDIT50W"): it contains "edit" in any ASCII case.
bool is_edit_class_name(std::string_view class_name);

// Whether the class name marks a rich edit control ("RichEdit20W",
// "RICHEDIT50W"): it contains "richedit" in any ASCII case.
bool is_rich_edit_class_name(std::string_view class_name);

// Up to CONTEXT_LENGTH UTF-16 units before the caret, as UTF-8. `selection`
// is EM_GETSEL's result (start in the low 16 bits, end in the next 16); a
// failed call reads as 0. A rich edit control keeps a line break as one
// character, and its offsets count it so, while its text gives CR LF: with
// `rich_edit`, a CR LF in `value` counts as one. Nothing when text is
// selected, when the caret lies beyond the text, or when the value is too long.
std::optional<std::string> edit_control_text_before_caret(std::u16string_view value,
                                                          std::uint64_t selection,
                                                          bool rich_edit = false);

} // namespace pellix
