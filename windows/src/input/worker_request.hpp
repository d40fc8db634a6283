// A change the user makes to what Pellix leaves alone, on its way from the UI
// thread to the worker, which owns the engine, the learned-words file and the
// context filter. It travels in the event channel behind a Request event, so
// it applies exactly to the keys typed after it.
#pragma once

#include "pellix/languages.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace pellix {

enum class WorkerRequestKind : std::uint8_t {
    LearnWords,   // left alone from now on and added to the learned-words file
    UnlearnWords, // corrected again, and their lines taken out of the file
    SetUserApps,  // the user's whole list of applications to leave alone
    SetLanguages, // the other languages whose words are left as typed, all of them
};

struct WorkerRequest {
    WorkerRequestKind kind = WorkerRequestKind::LearnWords;
    std::vector<std::string> items;       // UTF-8 words, or lowercase image names
    LanguageSet languages = NO_LANGUAGES; // SetLanguages only
};

inline WorkerRequest languages_request(LanguageSet languages) {
    return {WorkerRequestKind::SetLanguages, {}, languages};
}

} // namespace pellix
