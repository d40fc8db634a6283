#include "worker/correction_attempt.hpp"

#include "context/excluded_processes.hpp"
#include "context/match_context.hpp"
#include "pellix/correct.hpp"
#include "pellix/unicode.hpp"
#include "state/word_list_file.hpp"
#include "worker/correction_output.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

namespace {

// The fixed context that makes any word a sentence start: with it, a word
// that only a sentence start would change still passes the pre-check.
constexpr std::string_view SENTENCE_START_CONTEXT = "x. ";

// Whether any context at all could change the word. Spares the desktop
// queries for the great majority of words, which are spelled right.
bool could_change(const Engine& engine, std::string_view word) {
    return correct_word(engine, word, std::nullopt, false).has_value() ||
           correct_word_in_context(engine, word, SENTENCE_START_CONTEXT).has_value();
}

enum class ContextRead { Found, Retry, GiveUp };

struct ContextResult {
    ContextRead read = ContextRead::GiveUp;
    std::optional<std::string> context;   // the text before the word, when Found with one
    std::string process_name;             // of the focused element, when Found
    WindowId element_window = 0;          // the window the element named, 0 when none
    std::vector<std::int32_t> runtime_id; // the element's, when Found
    bool text_read = true;                // `context` was read from the field, not tracked
};

ContextResult read_context(WorkerState& state, const DesktopSeam& seam, std::string_view word,
                           char32_t c) {
    const std::optional<FocusContext> focus = seam_query_focus(seam);
    if (focus) {
        note_typed_element(state.typed_before, focus->runtime_id, focus->element_window);
    }
    if (!focus || focus->blocked || is_excluded_process(focus->process_name) ||
        is_listed(state.user_apps, focus->process_name)) {
        return {ContextRead::GiveUp, std::nullopt, {}, 0, {}};
    }
    // With an IME composition open, the keys went to the IME first: what the
    // application shows, or will show, is not what the keys say, and the
    // Backspaces would go to the composition.
    if (focus->composition_open) {
        return {ContextRead::GiveUp, std::nullopt, {}, 0, {}};
    }
    const WindowId window = focus->element_window;
    if (!focus->text_before_caret) {
        // Without text nothing shows what is on the screen: only a word whose
        // start the worker saw itself is safe, and the words before it are
        // the ones the worker saw typed.
        if (!state.boundary_seen) {
            return {ContextRead::GiveUp, std::nullopt, {}, 0, {}};
        }
        ContextResult blind{.read = ContextRead::Found,
                            .context = std::nullopt,
                            .process_name = focus->process_name,
                            .element_window = window,
                            .runtime_id = focus->runtime_id,
                            .text_read = false};
        if (const std::optional<std::string_view> typed = typed_context(state.typed_before)) {
            blind.context = std::string(*typed);
        }
        return blind;
    }
    const ContextMatch match = match_context(*focus->text_before_caret, word, c);
    switch (match.kind) {
    case MatchKind::Match:
        return {ContextRead::Found, std::string(match.text_before_word), focus->process_name,
                window, focus->runtime_id};
    case MatchKind::NotWholeWord:
        return {ContextRead::GiveUp, std::nullopt, {}, window, {}};
    case MatchKind::NoMatchYet:
        break;
    }
    return {ContextRead::Retry, std::nullopt, {}, window, {}};
}

} // namespace

void attempt_correction(WorkerState& state, const DesktopSeam& seam, char32_t c) {
    // Keys that went by unheard are in the application's text and not in the
    // word; in overtype the fix's characters would overwrite as many after the
    // caret.
    if (state.paused || state.word.empty() || state.suppress_next || state.keys_missed ||
        overtype_on(state, state.last_foreground)) {
        end_word(state, c);
        return;
    }
    // `word` stays untouched until the attempt ends, so a view serves as the copy.
    const std::string_view word = state.word;
    // A full-screen game or a presentation, and Pellix's own windows, are
    // asked about only for a word that could change: they stop the attempt as
    // a pause would.
    if (!could_change(state.engine, word) || seam_full_screen_app_running(seam) ||
        seam_own_window_in_front(seam)) {
        end_word(state, c);
        return;
    }

    std::optional<ContextResult> found;
    for (int attempt = 0; attempt < CONTEXT_TRIES && !found; ++attempt) {
        if (attempt > 0) {
            seam_sleep_before_retry(seam);
        }
        // A key or a click waiting, or another foreground window: the focus
        // may have left the place the word was typed in.
        if (moved_on(state, seam)) {
            break;
        }
        ContextResult result = read_context(state, seam, word, c);
        if (result.read == ContextRead::GiveUp) {
            break;
        }
        if (result.read == ContextRead::Found) {
            found = std::move(result);
        }
    }
    if (!found) {
        end_word(state, c);
        return;
    }

    std::optional<std::string> fix =
        found->context
            ? correct_word_in_context(state.engine, word, std::string_view(*found->context), c)
            : correct_word_in_context(state.engine, word, std::nullopt, c);
    if (!fix) {
        end_word(state, c);
        return;
    }
    std::string text = *fix;
    unicode::append_utf8(text, c);
    std::string_view shown = word;
    const std::size_t erase_count = unicode::count_code_points(word) + 1;
    // The last look is taken inside, once the hook watches for keys that
    // could still overtake the batch. Input the system refused to insert
    // (fully) left the word as typed, or half erased: counting it, or
    // offering to undo it, would be wrong.
    const WindowId window = found->element_window;
    const SendOutcome outcome = send_replacement(
        seam, erase_count, text, [&] { return !safe_to_type(state, seam, window); });
    if (outcome == SendOutcome::NotTyped) {
        // What the field shows of the word is not known.
        forget_typed(state.typed_before);
    }
    if (outcome == SendOutcome::Typed) {
        update_fix_count(seam, FixCountDirection::Up);
        seam_record_fix(seam, RecentFix{std::string(word), *fix, found->process_name, 0});
        state.last_correction =
            LastCorrection{.typed = std::string(word),
                           .replacement = std::move(*fix),
                           .separator = c,
                           .element_window = window,
                           .runtime_id = std::move(found->runtime_id),
                           .process_name = std::move(found->process_name),
                           .text_read = found->text_read && found->context.has_value(),
                           .made_at_ms = seam_now_ms(seam)};
        shown = state.last_correction->replacement;
    }
    end_word(state, c, shown);
}

} // namespace pellix
