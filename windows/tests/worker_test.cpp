// Tests of the worker loop and word tracker, driven key by key through the
// fake desktop: when a word is corrected, when it is forgotten, and when an
// attempt gives up.
#include "input/input_codes.hpp"
#include "support/worker_harness.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace pellix {
namespace {

using testing::WorkerHarness;

class Worker : public ::testing::Test {
protected:
    WorkerHarness h;
};

// Types the text in front of the word under test; "see" itself makes an
// attempt of its own (a sentence start would capitalise it), which is then
// forgotten so that the counts concern only the word under test.
void type_prefix(WorkerHarness& h, std::string_view prefix = "see ") {
    testing::type(h, prefix);
    testing::clear_records(h.desktop);
}

TEST_F(Worker, TehAndSpaceIsErasedAndRetypedInOneMarkedBatch) {
    testing::type(h, "see teh ");
    ASSERT_EQ(h.desktop.batches.size(), 1U);
    const std::vector<KeyboardInput>& batch = h.desktop.batches[0];
    ASSERT_EQ(batch.size(), 16U);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(batch[i].vk, VK_BACK);
    }
    EXPECT_EQ(testing::field_text(h.desktop), "see the ");
    EXPECT_TRUE(h.desktop.events_from_sent_input.empty()) << "own input came back as events";
    EXPECT_EQ(fix_count.load(), 1U);
    EXPECT_EQ(h.desktop.saved_counts, std::vector<std::uint64_t>{1});
    ASSERT_TRUE(h.state.last_correction);
    EXPECT_EQ(h.state.last_correction->typed, "teh");
    EXPECT_EQ(h.state.last_correction->replacement, "the");
    EXPECT_TRUE(h.state.word.empty());
    EXPECT_TRUE(h.state.boundary_seen);
}

TEST_F(Worker, EverySeparatorEndsTheWordAndIsRetypedAfterTheFix) {
    for (char separator : std::string_view(" ,.!?:;")) {
        WorkerHarness each;
        testing::type(each, std::string("see teh") + separator);
        EXPECT_EQ(testing::field_text(each.desktop), std::string("see the") + separator)
            << "separator '" << separator << "'";
    }
}

TEST_F(Worker, WordThatNoContextCouldChangeMakesNoQuery) {
    testing::type(h, "Hello, ");
    EXPECT_EQ(h.desktop.focus_queries, 0) << "a capitalised known word skips the desktop";
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.focus_queries, 1);
    EXPECT_EQ(testing::field_text(h.desktop), "Hello, the ");
}

TEST_F(Worker, EnterAndTabEndTheWordWithoutAttempt) {
    type_prefix(h);
    testing::type(h, "teh\n");
    EXPECT_TRUE(h.state.word.empty());
    EXPECT_TRUE(h.state.boundary_seen);
    testing::type(h, "teh\t");
    EXPECT_TRUE(h.state.word.empty());
    EXPECT_FALSE(h.state.boundary_seen) << "Tab resets like any control character";
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.desktop.focus_queries, 0);
}

TEST_F(Worker, KeyAlreadyQueuedBehindTheSeparatorPreventsAnyAttempt) {
    type_prefix(h);
    testing::type(h, "teh");
    testing::type_ahead(h, ' ');
    testing::type_ahead(h, 'x');
    EXPECT_TRUE(testing::catch_up(h));
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.desktop.focus_queries, 0);
    EXPECT_EQ(h.state.word, "x");
}

// The user's next key comes after the worker's last look but ahead of the
// batch: the hook sees it first and drops the whole batch, whose Backspaces
// would otherwise erase that key instead of the word.
TEST_F(Worker, KeyThatOvertakesTheFixHoldsItBack) {
    type_prefix(h);
    h.desktop.before_insert = [this] { testing::type_ahead(h, 'x'); };
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.batches.size(), 1U);
    EXPECT_EQ(h.desktop.dropped_records, 16U);
    EXPECT_EQ(testing::field_text(h.desktop), "see teh x");
    EXPECT_EQ(fix_count.load(), 0U);
    EXPECT_FALSE(h.state.last_correction);
    EXPECT_EQ(h.state.word, "x") << "the key that overtook is handled next";

    testing::type(h, "\bteh ");
    EXPECT_EQ(testing::field_text(h.desktop), "see teh the ") << "the next batch goes through";
}

// A click after the worker's last look, ahead of the batch, puts the caret
// elsewhere: the batch is dropped whole, as for a key, and nothing is erased
// at the new place.
TEST_F(Worker, ClickThatOvertakesTheFixHoldsItBack) {
    type_prefix(h);
    h.desktop.before_insert = [this] { testing::click_ahead(h); };
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.dropped_records, 16U);
    EXPECT_EQ(testing::field_text(h.desktop), "see teh ");
    EXPECT_EQ(fix_count.load(), 0U);
    EXPECT_FALSE(h.state.last_correction);
}

// The word is typed in window 1; window 2 comes to the front by itself before
// the worker has caught up. The keys went to window 1, whatever the
// foreground is when the worker handles them: nothing is typed into window 2.
TEST_F(Worker, ForegroundChangeWhileTheWorkerLagsGivesTheAttemptUp) {
    h.desktop.text_readable = false;
    for (char c : std::string_view("see teh ")) {
        testing::type_ahead(h, c);
    }
    h.desktop.foreground = 2;
    h.desktop.text = u"abcdefgh"; // window 2's field, as blind as window 1's
    EXPECT_TRUE(testing::catch_up(h));
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(testing::field_text(h.desktop), "abcdefgh");
    EXPECT_EQ(fix_count.load(), 0U);
}

// Keys reached the application past the hook: "xt" is in the field but not
// in the word. Nothing is typed over "te...h"; the next word is fixed again.
TEST_F(Worker, KeysThatWentByUnheardEndTheWordUntilAFreshStart) {
    h.desktop.text_readable = false;
    testing::type(h, "see te");
    h.desktop.text += u"xt";
    testing::type_ahead(h, 'h');
    send(h.sender, missed_event()); // news of "xt" comes after the key that followed
    testing::type(h, " ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(testing::field_text(h.desktop), "see texth ");
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "see texth the ");
}

// Insert switches overtype on in applications that have it, where the fix
// would overwrite the text after the caret. Counted in each window; Shift+Insert
// pastes and switches nothing.
TEST_F(Worker, NoFixWhereInsertHasSwitchedOvertypeOn) {
    type_prefix(h);
    testing::press_key(h, {VK_INSERT, false});
    testing::type(h, "teh ");
    EXPECT_TRUE(h.desktop.batches.empty());

    h.desktop.foreground = 2;
    testing::type(h, "see teh ");
    EXPECT_EQ(h.desktop.batches.size(), 1U) << "another window";

    h.desktop.foreground = 1;
    testing::press_key(h, {VK_INSERT, true});
    testing::type(h, "see teh ");
    EXPECT_EQ(h.desktop.batches.size(), 1U) << "Shift+Insert";
    testing::press_key(h, {VK_INSERT, false});
    testing::type(h, "see teh ");
    EXPECT_EQ(h.desktop.batches.size(), 2U) << "overtype off again";
}

TEST_F(Worker, QuitLeftInLookaheadIsHandledAfterTheEventsBeforeIt) {
    testing::type(h, "see teh");
    testing::type_ahead(h, ' ');
    send(h.sender, pause_event(false)); // neither key nor click: the attempt still runs
    send(h.sender, quit_event());
    send(h.sender, layout_event(LayoutId::Zuro));
    EXPECT_FALSE(testing::catch_up(h));
    EXPECT_EQ(testing::field_text(h.desktop), "see the ");
    EXPECT_FALSE(h.state.last_correction) << "the Pause event after the fix was handled";
    EXPECT_EQ(pellix::engine_layout(h.state.engine), LayoutId::Standard)
        << "the event after Quit was handled";
}

TEST_F(Worker, SaysItListensOnlyOnceTheEventsBeforeItAreHandled) {
    // Keys typed while the hooks went in wait in the channel ahead of the
    // Listening event; the sign comes after their fix.
    testing::type_ahead(h, 't');
    testing::type_ahead(h, 'e');
    testing::type_ahead(h, 'h');
    testing::type_ahead(h, ' ');
    send(h.sender, listening_event());
    EXPECT_TRUE(testing::catch_up(h));
    EXPECT_EQ(testing::field_text(h.desktop), "the ");
    EXPECT_EQ(h.desktop.order, (std::vector<std::string>{"input", "listening"}));
}

// Something happens between "te" and "h "; either the word survives it and
// is corrected, or it is forgotten and nothing is sent.
struct Interruption {
    const char* name;
    void (*act)(WorkerHarness&);
    bool word_survives;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Interruption& c, std::ostream* os) {
    *os << c.name;
}

class WorkerInterruption : public ::testing::TestWithParam<Interruption> {};

TEST_P(WorkerInterruption, DecidesWhetherTheWordSurvives) {
    WorkerHarness h;
    type_prefix(h);
    testing::type(h, "te");
    GetParam().act(h);
    testing::type(h, "h ");
    EXPECT_EQ(h.desktop.batches.size(), GetParam().word_survives ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerInterruption,
    ::testing::Values(
        Interruption{"Shift",
                     [](WorkerHarness& h) {
                         testing::press_key(h, {VK_LSHIFT, true});
                     },
                     true},
        Interruption{"CapsLockKey",
                     [](WorkerHarness& h) {
                         testing::press_key(h, {VK_CAPITAL, false});
                     },
                     true},
        Interruption{"LayoutEvent",
                     [](WorkerHarness& h) { testing::handle(h, layout_event(LayoutId::Standard)); },
                     true},
        Interruption{"Click", [](WorkerHarness& h) { testing::handle(h, click_event()); }, false},
        Interruption{"BackButton",
                     [](WorkerHarness& h) {
                         testing::click_ahead(h, WM_XBUTTONDOWN);
                         testing::catch_up(h);
                     },
                     false},
        Interruption{"NewForegroundWindow", [](WorkerHarness& h) { h.desktop.foreground = 7; },
                     false},
        Interruption{"KeysMissedByTheHook",
                     [](WorkerHarness& h) { testing::handle(h, missed_event()); }, false},
        Interruption{"ArrowKey",
                     [](WorkerHarness& h) {
                         testing::press_key(h, {VK_LEFT, false});
                     },
                     false},
        Interruption{"DeadKey",
                     [](WorkerHarness& h) {
                         testing::press_key(h, {VK_OEM_3, false});
                     },
                     false},
        Interruption{"CtrlA",
                     [](WorkerHarness& h) {
                         h.desktop.keys.control_down = true;
                         testing::press_key(h, {'A', false});
                         h.desktop.keys.control_down = false;
                     },
                     false},
        Interruption{"Escape",
                     [](WorkerHarness& h) {
                         testing::press_key(h, {VK_ESCAPE, false});
                     },
                     false},
        Interruption{"PauseAndResume",
                     [](WorkerHarness& h) {
                         testing::handle(h, pause_event(true));
                         testing::handle(h, pause_event(false));
                     },
                     false}),
    [](const ::testing::TestParamInfo<Interruption>& info) {
        return std::string(info.param.name);
    });

TEST_F(Worker, ShiftAndCapsLockGiveCapitalsInTheWord) {
    testing::type(h, "Hel");
    h.desktop.keys.caps_lock_on = true;
    testing::type(h, "lo");
    EXPECT_EQ(h.state.word, "HelLO");
    EXPECT_EQ(h.desktop.last_layout_used, testing::US_LAYOUT);
}

// A dead key waits for the key after it: an accented letter keeps the word
// whole, an accent that combines with nothing ends it.
struct DeadKeyCase {
    const char* name;
    std::vector<testing::KeyStroke> keys; // after "tr"
    std::string word;                     // what the tracker holds then
};

void PrintTo(const DeadKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkerDeadKey : public ::testing::TestWithParam<DeadKeyCase> {};

TEST_P(WorkerDeadKey, ReadsTheKeyAfterIt) {
    WorkerHarness h;
    testing::type(h, "tr");
    for (const testing::KeyStroke& key : GetParam().keys) {
        testing::press_key(h, key);
    }
    EXPECT_EQ(h.state.word, GetParam().word);
    EXPECT_FALSE(h.state.dead_key.has_value());
}

constexpr testing::KeyStroke DEAD{VK_OEM_3, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerDeadKey,
    ::testing::Values(
        DeadKeyCase{"AccentedLetterInsideTheWord", {DEAD, {'E', false}, {'S', false}}, "tr\u00e8s"},
        DeadKeyCase{
            "ShiftBetweenKeepsTheAccent", {DEAD, {VK_LSHIFT, true}, {'E', true}}, "tr\u00c8"},
        DeadKeyCase{"AccentBeforeAConsonantEndsTheWord", {DEAD, {'S', false}}, "s"},
        DeadKeyCase{"AccentBeforeASpaceEndsTheWord", {DEAD, {VK_SPACE, false}}, ""},
        DeadKeyCase{"BackspaceDropsTheAccent", {DEAD, {VK_BACK, false}, {'E', false}}, "te"},
        DeadKeyCase{"ArrowDropsTheWordAndTheAccent", {DEAD, {VK_LEFT, false}, {'E', false}}, "e"}),
    [](const auto& info) { return std::string(info.param.name); });

// AltGr (Ctrl and Alt together) types the layout's character; Ctrl and Alt
// with a key that has none is a shortcut and ends the word.
TEST_F(Worker, AltGrLettersStayInTheWordAndAltGrShortcutsEndIt) {
    const auto alt_gr = [this](std::uint32_t vk) {
        h.desktop.keys.control_down = true;
        h.desktop.keys.alt_down = true;
        testing::press_key(h, {vk, false});
        h.desktop.keys.control_down = false;
        h.desktop.keys.alt_down = false;
    };
    testing::type(h, "k");
    alt_gr('A');
    testing::type(h, "t");
    EXPECT_EQ(h.state.word, "k\u0105t");
    alt_gr('Q');
    EXPECT_TRUE(h.state.word.empty()) << "@ ends the word";
    testing::type(h, "ab");
    alt_gr('X');
    EXPECT_TRUE(h.state.word.empty());
    EXPECT_FALSE(h.state.boundary_seen) << "a shortcut resets";
}

TEST_F(Worker, AWordWithADeadKeyAccentIsTrackedWholeAndLeftAsTyped) {
    type_prefix(h);
    testing::type(h, "cr");
    testing::press_key(h, DEAD);
    testing::type(h, "eme ");
    EXPECT_TRUE(h.desktop.batches.empty()) << "the tail 'eme' was never a word of its own";
}

TEST_F(Worker, ApostropheStaysInsideAWordButEndsAnEmptyOne) {
    testing::type(h, "don't");
    EXPECT_EQ(h.state.word, "don't");
    testing::type(h, " '");
    EXPECT_TRUE(h.state.word.empty());
    EXPECT_TRUE(h.state.boundary_seen);
}

TEST_F(Worker, WordGluedToADigitIsNotAWholeWord) {
    type_prefix(h);
    testing::type(h, "3teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.desktop.focus_queries, 1) << "gives up without retrying";
}

TEST_F(Worker, UnreadableTextAllowsAFixOnlyAfterACleanWordStart) {
    h.desktop.text_readable = false;
    testing::type(h, "see teh ");
    EXPECT_EQ(h.desktop.batches.size(), 1U) << "space before the word: corrected without context";

    WorkerHarness after_digit;
    after_digit.desktop.text_readable = false;
    testing::type(after_digit, "3teh ");
    EXPECT_TRUE(after_digit.desktop.batches.empty());

    WorkerHarness after_click;
    after_click.desktop.text_readable = false;
    type_prefix(after_click);
    testing::handle(after_click, click_event());
    testing::type(after_click, "teh ");
    EXPECT_TRUE(after_click.desktop.batches.empty());
    EXPECT_EQ(after_click.desktop.focus_queries, 1);
}

TEST_F(Worker, NamePartsAndAbbreviationsAreLeftAlone) {
    type_prefix(h);
    testing::type(h, "report.teh a:teh i.e. teh' ");
    EXPECT_TRUE(h.desktop.batches.empty());

    WorkerHarness unreadable;
    unreadable.desktop.text_readable = false;
    type_prefix(unreadable);
    testing::type(unreadable, "report.teh a:teh ");
    EXPECT_TRUE(unreadable.desktop.batches.empty()) << "the start alone shows the name";
}

struct Blocker {
    const char* name;
    void (*set_up)(testing::FakeDesktop&);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Blocker& c, std::ostream* os) {
    *os << c.name;
}

class WorkerBlocked : public ::testing::TestWithParam<Blocker> {};

TEST_P(WorkerBlocked, GivesUpAtTheFirstQueryAndSendsNothing) {
    WorkerHarness h;
    GetParam().set_up(h.desktop);
    type_prefix(h);
    testing::type(h, "teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.desktop.focus_queries, 1);
    EXPECT_EQ(h.desktop.sleeps, 0);
    EXPECT_EQ(fix_count.load(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerBlocked,
    ::testing::Values(
        Blocker{"PasswordField", [](testing::FakeDesktop& d) { d.password = true; }},
        Blocker{"ReadOnlyFieldWithoutText",
                [](testing::FakeDesktop& d) {
                    d.read_only = true;
                    d.text_readable = false;
                }},
        // It shows the word, but typing over it changes nothing.
        Blocker{"ReadOnlyFieldWithText", [](testing::FakeDesktop& d) { d.read_only = true; }},
        Blocker{"FieldNamedShowPassword",
                [](testing::FakeDesktop& d) { d.element_name = "Show password"; }},
        Blocker{"ButtonWithoutText",
                [](testing::FakeDesktop& d) {
                    d.control_type = 50000;
                    d.text_readable = false;
                }},
        Blocker{"NoFocusedElement", [](testing::FakeDesktop& d) { d.has_focus = false; }},
        Blocker{"CodeEditor",
                [](testing::FakeDesktop& d) {
                    d.image_path = "C:\\Users\\u\\AppData\\Local\\Programs\\VS Code\\Code.exe";
                }},
        Blocker{"WordProcessor",
                [](testing::FakeDesktop& d) {
                    d.image_path = "C:\\Program Files\\Microsoft Office\\WINWORD.EXE";
                }}),
    [](const ::testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

// The user clicks into another window while the application is slow to take
// the separator in; that window also ends with the word. Whatever the focus
// query then reads, nothing may be typed there.
struct FocusMove {
    const char* name;
    void (*move)(WorkerHarness&); // run inside the focus query
};

void PrintTo(const FocusMove& c, std::ostream* os) {
    *os << c.name;
}

class WorkerFocusMoved : public ::testing::TestWithParam<FocusMove> {};

TEST_P(WorkerFocusMoved, NothingIsTypedWhereTheFocusWent) {
    WorkerHarness h;
    type_prefix(h);
    const std::uint64_t fixes = fix_count.load();
    h.desktop.during_query = [&h] {
        GetParam().move(h);
        h.desktop.text = u"see teh"; // the other window's text
    };
    testing::type(h, "teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(testing::field_text(h.desktop), "see teh");
    EXPECT_EQ(fix_count.load(), fixes);
    EXPECT_FALSE(h.state.last_correction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerFocusMoved,
    ::testing::Values(
        FocusMove{"ClickIntoAnotherWindow",
                  [](WorkerHarness& h) {
                      testing::click_ahead(h);
                      h.desktop.foreground = 2;
                  }},
        FocusMove{"ClickWithinTheSameWindow", [](WorkerHarness& h) { testing::click_ahead(h); }},
        FocusMove{"AnotherWindowInFront", [](WorkerHarness& h) { h.desktop.foreground = 2; }},
        FocusMove{"FocusLeftTheElementsWindow",
                  [](WorkerHarness& h) {
                      h.desktop.element_window = 5;
                      h.desktop.focused_window = 6;
                  }}),
    [](const ::testing::TestParamInfo<FocusMove>& info) { return std::string(info.param.name); });

// Browsers keep their text in a window that is not the element's: an element
// that names no window is corrected wherever the focus is within the foreground.
TEST_F(Worker, ElementThatNamesNoWindowOrHoldsTheFocusIsCorrected) {
    type_prefix(h);
    h.desktop.focused_window = 9;
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "see the ");

    WorkerHarness named;
    type_prefix(named);
    named.desktop.element_window = 5;
    named.desktop.focused_window = 5;
    testing::type(named, "teh ");
    EXPECT_EQ(testing::field_text(named.desktop), "see the ");
}

// An open IME composition rules the word out, with text or without: the keys
// went to the IME first, and the Backspaces would too.
TEST_F(Worker, WordThroughAnImeIsNeverCorrected) {
    h.desktop.text_readable = false;
    type_prefix(h, "\n");
    h.desktop.composition_open = true;
    testing::type(h, "teh ");
    EXPECT_TRUE(h.desktop.batches.empty()) << "composition open, no text";
    h.desktop.composition_open = false;
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.batches.size(), 1U) << "the blind path without an IME";

    WorkerHarness with_text;
    type_prefix(with_text);
    with_text.desktop.composition_open = true;
    testing::type(with_text, "teh ");
    EXPECT_TRUE(with_text.desktop.batches.empty()) << "composition open, text read";
}

// A key that switches an IME, or one a program sent already turned into
// VK_PROCESSKEY, forgets the word: the keys after it start a word of their own.
TEST_F(Worker, AnImeKeyInsideAWordForgetsIt) {
    constexpr std::uint32_t IME_KEYS[] = {0x15 /* Kana, Hangul */, 0x19 /* Kanji */,
                                          0x1C /* Convert */, 0xF3 /* half or full width */,
                                          VK_PROCESSKEY};
    for (const std::uint32_t key : IME_KEYS) {
        WorkerHarness ime;
        ime.desktop.text_readable = false;
        type_prefix(ime, "\n");
        testing::type(ime, "te");
        testing::press_key(ime, {key, false});
        testing::type(ime, "h teh ");
        EXPECT_EQ(ime.desktop.batches.size(), 1U)
            << "only the word after the next space, key " << key;
    }
}

// The hook began dropping the batch, and its last records reach the hook only
// after the worker stopped waiting: they are dropped too, so the word is not
// left half erased.
TEST_F(Worker, BatchDroppedAtTheHookIsDroppedWholeHoweverLateItsRecords) {
    type_prefix(h);
    h.desktop.before_insert = [this] { testing::type_ahead(h, 'x'); };
    h.desktop.late_from = 4;
    testing::type(h, "teh ");
    testing::deliver_late_records(h.desktop);
    EXPECT_EQ(h.desktop.dropped_records, 16U);
    EXPECT_EQ(testing::field_text(h.desktop), "see teh x");
    EXPECT_EQ(fix_count.load(), 0U);
}

TEST_F(Worker, TextThatShowsUpOnlyOnTheSecondTryIsMatched) {
    h.desktop.text_delay = 1;
    type_prefix(h);
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.focus_queries, 2);
    EXPECT_EQ(h.desktop.sleeps, 1);
    EXPECT_EQ(testing::field_text(h.desktop), "see the ");
}

TEST_F(Worker, TextThatNeverShowsUpGivesUpAfterFourTries) {
    h.desktop.text_delay = 100;
    type_prefix(h);
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.focus_queries, 4);
    EXPECT_EQ(h.desktop.sleeps, 3);
    EXPECT_TRUE(h.desktop.batches.empty());
}

TEST_F(Worker, KeyTypedDuringTheWaitAbandonsTheAttempt) {
    h.desktop.text_delay = 100;
    type_prefix(h);
    h.seam.sleep_before_retry = [this] { send(h.sender, key_event('X', 0, false, false, false)); };
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.focus_queries, 1);
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.state.word, "x") << "the key is handled in its turn, after the attempt";
}

TEST_F(Worker, KeyTypedWhileTheFocusIsReadDropsTheFix) {
    type_prefix(h);
    auto query = h.seam.query_focus;
    h.seam.query_focus = [this, query] {
        send(h.sender, key_event('X', 0, false, false, false));
        return query();
    };
    testing::type(h, "teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(fix_count.load(), 0U);
}

TEST_F(Worker, PausedTracksWordsButNeverQueriesOrCorrects) {
    type_prefix(h);
    testing::type(h, "te");
    testing::handle(h, pause_event(true));
    EXPECT_TRUE(h.state.word.empty()) << "the Pause event resets the word";
    testing::type(h, "teh");
    EXPECT_EQ(h.state.word, "teh");
    testing::type(h, " ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.desktop.focus_queries, 0);
    testing::handle(h, pause_event(false));
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.batches.size(), 1U);
}

TEST_F(Worker, RefusedInputIsNeitherCountedNorOfferedForUndo) {
    for (std::size_t limit : {std::size_t{0}, std::size_t{5}}) {
        WorkerHarness each;
        each.desktop.insert_limit = limit;
        testing::type(each, "see teh ");
        EXPECT_EQ(each.desktop.batches.size(), 1U);
        EXPECT_EQ(fix_count.load(), 0U) << "limit " << limit;
        EXPECT_TRUE(each.desktop.saved_counts.empty());
        EXPECT_FALSE(each.state.last_correction);
    }
}

TEST_F(Worker, BackspaceRemovesOneWholeCharacterAndOnEmptyWordForgetsTheStart) {
    for (char16_t unit : u"caf\u00e9") {
        if (unit != 0) {
            testing::handle(h, testing::packet_event(unit));
        }
    }
    EXPECT_EQ(h.state.word, "caf\u00e9");
    testing::type(h, "\b");
    EXPECT_EQ(h.state.word, "caf");
    testing::type(h, " ");
    EXPECT_TRUE(h.state.boundary_seen);
    testing::type(h, "\b");
    EXPECT_FALSE(h.state.boundary_seen);
}

TEST_F(Worker, PacketSurrogateOrControlCharacterResetsTheWord) {
    for (char16_t unit : {char16_t{0xD83D}, char16_t{0x0007}, char16_t{0x0085}}) {
        testing::type(h, "te");
        testing::handle(h, testing::packet_event(unit));
        EXPECT_TRUE(h.state.word.empty()) << std::hex << static_cast<int>(unit);
    }
    testing::handle(h, testing::packet_event(u'\u00e9'));
    EXPECT_EQ(h.state.word, "\u00e9");
}

TEST_F(Worker, LayoutEventSetsTheEngineLayoutAndKeepsTheWord) {
    testing::type(h, "te");
    testing::handle(h, layout_event(LayoutId::Zuro));
    EXPECT_EQ(pellix::engine_layout(h.state.engine), LayoutId::Zuro);
    EXPECT_EQ(h.state.word, "te");
}

// A word's typos are priced on the board of the layout it is typed in: on
// QWERTZ u is next to z. Each layout's keys are asked once; a layout without
// the letters a to z keeps QWERTY.
TEST_F(Worker, FollowsTheBoardOfTheLayoutTypedIn) {
    static constexpr std::string_view LEXICON = "see 650\nlazy 600\nlaud 590\nlay 580\n";
    h.state.engine = Engine::build(LEXICON, "");
    h.desktop.layout = testing::GERMAN_LAYOUT;
    testing::type(h, "see lauy ");
    EXPECT_EQ(testing::field_text(h.desktop), "see lazy ");
    const int one_layout = h.desktop.key_character_queries;
    EXPECT_EQ(one_layout, 34) << "the keys of three rows, once";
    EXPECT_EQ(h.desktop.boards_noted, std::vector<std::string>{"QWERTZ"});

    h.desktop.layout = testing::US_LAYOUT;
    testing::type(h, "lauy ");
    EXPECT_NE(testing::field_text(h.desktop), "see lazy lazy ");
    h.desktop.layout = testing::GERMAN_LAYOUT;
    testing::type(h, "lauy ");
    EXPECT_EQ(testing::field_text(h.desktop).substr(testing::field_text(h.desktop).size() - 5),
              "lazy ");
    EXPECT_EQ(h.desktop.key_character_queries, 2 * one_layout) << "each layout asked once";
    EXPECT_EQ(h.desktop.boards_noted, (std::vector<std::string>{"QWERTZ", "QWERTY", "QWERTZ"}));

    h.desktop.layout = testing::RUSSIAN_LAYOUT;
    testing::type(h, "l");
    EXPECT_EQ(pellix::engine_standard_board(h.state.engine), pellix::qwerty_board());
    h.desktop.layout = 0; // the query failed: the board stays
    testing::type(h, "a");
    EXPECT_EQ(pellix::engine_standard_board(h.state.engine), pellix::qwerty_board());
    EXPECT_EQ(h.desktop.boards_noted.back(), "QWERTY");
}

TEST_F(Worker, SpellingEventSetsTheEngineSpellingAndKeepsTheWord) {
    testing::type(h, "te");
    testing::handle(h, spelling_event(EnglishSpelling::Canadian));
    EXPECT_EQ(pellix::engine_spelling(h.state.engine), EnglishSpelling::Canadian);
    EXPECT_EQ(h.state.word, "te");
}

// Types `keys` into the fake before the worker starts; every event is queued.
EventChannel queued_typing(testing::FakeDesktop& desktop, std::string_view keys) {
    EventChannel channel = make_event_channel();
    for (char c : keys) {
        if (auto event = testing::press(desktop, *testing::stroke_for(c))) {
            send(channel.sender, *event);
        }
    }
    return channel;
}

TEST(RunWorker, OnItsThreadCorrectsTheLastWordBeforeQuitAndEnds) {
    testing::FakeDesktop desktop;
    const DesktopSeam seam = testing::make_fake_seam(desktop);
    fix_count.store(0);
    EventChannel channel = queued_typing(desktop, "see teh ");
    send(channel.sender, quit_event()); // not a key: does not count as typing ahead
    std::thread worker(run_worker, std::move(channel.receiver), testing::fixture_engine(),
                       std::filesystem::path("learned.txt"), std::cref(seam));
    worker.join();
    EXPECT_EQ(desktop.batches.size(), 1U);
    EXPECT_EQ(testing::field_text(desktop), "see the ");
}

TEST(RunWorker, EndsWhenEverySenderIsGone) {
    testing::FakeDesktop desktop;
    const DesktopSeam seam = testing::make_fake_seam(desktop);
    EventChannel channel = queued_typing(desktop, "see teh");
    std::thread worker(run_worker, std::move(channel.receiver), testing::fixture_engine(),
                       std::filesystem::path("learned.txt"), std::cref(seam));
    channel.sender = EventSender{};
    worker.join();
    EXPECT_TRUE(desktop.batches.empty());
}

} // namespace
} // namespace pellix
