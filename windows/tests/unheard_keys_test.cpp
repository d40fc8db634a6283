// Tests of lining raw keyboard input up with the keyboard hook's keys: in
// either order of arrival the keys match, and only keys the hook never heard
// are reported, as soon as the hook's keys go past them or the grace time
// ends; a key held back by another hook and sent again is heard once.
#include "input/input_codes.hpp"
#include "input/unheard_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pellix {
namespace {

// One arrival: 'r' a raw key-down, 'h' one the hook heard, then its key; a
// '+' before it lets the grace time pass first.
struct Sequence {
    const char* name;
    std::string_view steps;
    std::string_view unheard; // per arrival: 'u' reported, '.' not
};

void PrintTo(const Sequence& c, std::ostream* os) {
    *os << c.name;
}

class LineUp : public ::testing::TestWithParam<Sequence> {};

TEST_P(LineUp, ReportsOnlyKeysTheHookNeverHeard) {
    UnheardKeys keys;
    std::uint64_t now = 1000;
    std::string reported;
    const std::string_view steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); i += 2) {
        if (steps[i] == '+') {
            now += UNHEARD_GRACE_MS + 1;
            ++i;
        }
        const auto vk = static_cast<std::uint32_t>(steps[i + 1]);
        const bool unheard =
            steps[i] == 'r' ? raw_key_down(keys, vk, now) : hook_heard_key(keys, vk, now);
        reported += unheard ? 'u' : '.';
        now += 10;
    }
    EXPECT_EQ(reported, GetParam().unheard);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LineUp,
    ::testing::Values(Sequence{"hook_first", "hSrShErEhErE", "......"},
                      Sequence{"raw_first", "rSrEhShErEhE", "......"},
                      // x and t reach the application past the hook, then h is heard.
                      Sequence{"skipped_keys_hook_first", "hTrTrXrThHrH", ".....u"},
                      Sequence{"skipped_keys_raw_first", "rThTrXrTrHhH", ".....u"},
                      Sequence{"skipped_key_nobody_follows", "hTrTrX+hH", "...u"},
                      Sequence{"raw_never_reports_a_key", "hP+hArA", "..."},
                      Sequence{"new_letter_skipped", "hSrSrErEhErXrYhY", ".......u"},
                      // Another program's hook held x and y back and sent them again: raw
                      // input has each twice, the hook the copies only.
                      Sequence{"keys_held_back_and_sent_again", "rXrYrXhXrYhYrWhW", "........"},
                      Sequence{"copy_left_over", "rXrXhX+rW+hW", "....."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnheardKeys, SidesOfAModifierAreOneKeyAndNoKeyIsNone) {
    UnheardKeys keys;
    EXPECT_FALSE(hook_heard_key(keys, VK_LSHIFT, 0));
    EXPECT_FALSE(raw_key_down(keys, VK_SHIFT, 1));
    EXPECT_FALSE(raw_key_down(keys, 0xFF, 2));
    EXPECT_FALSE(raw_key_down(keys, 0xFF, 2 + UNHEARD_GRACE_MS * 2));
    EXPECT_TRUE(keys.raw.empty());
    EXPECT_TRUE(keys.heard.empty());
    EXPECT_EQ(comparable_vk(0xA3), VK_CONTROL);
    EXPECT_EQ(comparable_vk(0xA4), VK_MENU);
}

// The raw-input window's thread takes posted messages before input ones:
// after it was held up, every key the hook heard meanwhile comes before any
// of raw input's (typing a path into a file dialog on that thread), or the
// other way round. No key of such a burst (300 keys, a long path) went by
// unheard, and a key skipped after it still shows.
TEST(UnheardKeys, ABurstOfOneSideBeforeTheOtherIsLinedUp) {
    constexpr std::size_t BURST = 300;
    static_assert(BURST <= UNHEARD_QUEUE_LIMIT);
    const auto key_of = [](std::size_t i) { return static_cast<std::uint32_t>('A' + i % 26); };
    for (const bool hook_first : {true, false}) {
        SCOPED_TRACE(hook_first ? "hook first" : "raw first");
        UnheardKeys keys;
        std::uint64_t now = 1000;
        std::size_t reported = 0;
        for (int side = 0; side < 2; ++side) {
            const bool hook = (side == 0) == hook_first;
            for (std::size_t i = 0; i < BURST; ++i) {
                reported += hook ? hook_heard_key(keys, key_of(i), now)
                                 : raw_key_down(keys, key_of(i), now);
            }
        }
        EXPECT_EQ(reported, 0U);
        now += 10;
        EXPECT_FALSE(hook_heard_key(keys, '1', now));
        EXPECT_FALSE(raw_key_down(keys, '1', now));
        EXPECT_FALSE(raw_key_down(keys, '2', now));
        EXPECT_FALSE(raw_key_down(keys, '3', now));
        EXPECT_TRUE(hook_heard_key(keys, '3', now));
    }
}

// A hook that hears nothing: raw input's keys are reported, however many, and
// the queues stay bounded.
TEST(UnheardKeys, QueuesStayBoundedAndADeadHookIsReported) {
    UnheardKeys keys;
    for (std::uint32_t i = 0; i < 3 * UNHEARD_QUEUE_LIMIT; ++i) {
        hook_heard_key(keys, 'A', 0);
    }
    EXPECT_LE(keys.heard.size(), UNHEARD_QUEUE_LIMIT);
    UnheardKeys dead;
    std::size_t reported = 0;
    for (std::uint32_t i = 0; i < 3 * UNHEARD_QUEUE_LIMIT; ++i) {
        reported += raw_key_down(dead, 'A' + i % 26, 0);
    }
    EXPECT_GT(reported, 0U);
    EXPECT_LE(dead.raw.size(), UNHEARD_QUEUE_LIMIT);
}

} // namespace
} // namespace pellix
