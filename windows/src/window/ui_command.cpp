/*
 * Turns a UiCommand into one integer and back, so that a window can post it as a message
 * parameter, and supplies texts that name keyboards and spellings. The sender packs with
 * ui_command_parameter and the receiver unpacks with ui_command_from_parameter, so both must agree
 * on the byte order.
 */
#include "window/ui_command.hpp"

namespace pellix {

std::string keyboard_name(LayoutId layout, std::string_view board) {
    if (layout == LayoutId::Zuro) {
        return "Zuro keyboard";
    }
    std::string name = "Standard keyboard";
    if (!board.empty()) {
        name.append(" (").append(board).append(")");
    }
    return name;
}

std::string_view spelling_choice_label(EnglishSpelling spelling) {
    switch (spelling) {
    case EnglishSpelling::British:
        return "British English (-ise: colour, organise)";
    case EnglishSpelling::BritishOxford:
        return "British English (-ize, Oxford: organize)";
    case EnglishSpelling::Canadian:
        return "Canadian English (colour, centre, organize)";
    case EnglishSpelling::American:
        // American shares the return after the switch, so a value outside the enum gets that label
        // too.
        break;
    }
    return "American English (color, center, organize)";
}

// One byte each: kind, choice, page, spelling, language.
std::uint64_t ui_command_parameter(const UiCommand& command) {
    // Each field is widened to 64 bits before its shift, since shifting an int by 32 would be
    // undefined. OpenPage (4) with KeyboardMaker (1) contributes 0x4 and 0x10000.
    return std::uint64_t{static_cast<std::uint8_t>(command.kind)} |
           std::uint64_t{static_cast<std::uint8_t>(command.choice)} << 8 |
           std::uint64_t{static_cast<std::uint8_t>(command.page)} << 16 |
           std::uint64_t{static_cast<std::uint8_t>(command.spelling)} << 24 |
           std::uint64_t{static_cast<std::uint8_t>(command.language)} << 32;
}

UiCommand ui_command_from_parameter(std::uint64_t parameter) {
    const auto kind = static_cast<std::uint8_t>(parameter & 0xFF);
    const auto choice = static_cast<std::uint8_t>(parameter >> 8 & 0xFF);
    const auto page = static_cast<std::uint8_t>(parameter >> 16 & 0xFF);
    const auto spelling = static_cast<std::uint8_t>(parameter >> 24 & 0xFF);
    const auto language = static_cast<std::uint8_t>(parameter >> 32 & 0xFF);
    // One field out of range rejects the whole parameter, even a field its kind does not use. The
    // limits name the last enumerators, so a kind added after ToggleLanguage reads as None until
    // its limit moves.
    if (parameter >> 40 != 0 || kind > static_cast<std::uint8_t>(UiCommandKind::ToggleLanguage) ||
        choice > static_cast<std::uint8_t>(KeyboardChoice::Zuro) ||
        page > static_cast<std::uint8_t>(WebPage::KeyboardMaker) ||
        spelling >= ENGLISH_SPELLING_COUNT || language >= other_languages().size()) {
        return {};
    }
    return {static_cast<UiCommandKind>(kind), static_cast<KeyboardChoice>(choice),
            static_cast<WebPage>(page), static_cast<EnglishSpelling>(spelling),
            static_cast<Language>(language)};
}

} // namespace pellix
