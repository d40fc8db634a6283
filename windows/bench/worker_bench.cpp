// Worker cost per key event through a minimal desktop seam: ordinary letters,
// and a word that the engine's pre-check drops at its separator. Also counts
// heap allocations per event.
#include "input/event_channel.hpp"
#include "input/input_codes.hpp"
#include "pellix/engine.hpp"
#include "worker/worker_loop.hpp"
#include "worker/worker_state.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {

// The replaced operator new below adds to this from whichever thread allocates. The benchmarks
// read it before and after a stretch of work and use the difference, so what start-up allocated
// does not matter.
std::atomic<std::uint64_t> allocations{0};

} // namespace

// The replaced operators pair malloc with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Stands in for the global operator new of the whole program. The library's default array and
// nothrow forms forward to it, so std::vector and std::string growth is counted as well. Relaxed
// order is enough, since the number guards no other data.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation here; asking for one
    // byte keeps a zero-size request valid.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form where it knows the size, so it has to end in free as well,
// the partner of the malloc above.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace pellix {
namespace {

// A desktop that answers at once: one window, letters and a few punctuation
// keys on a US layout, no focused element.
DesktopSeam quiet_desktop() {
    DesktopSeam seam;
    // The same window and the same layout at each call, so no event finds that either has changed
    // since the last one.
    seam.foreground_window = [] { return WindowId{1}; };
    seam.keyboard_layout = [](WindowId) { return KeyboardLayoutId{0x04090409}; };
    seam.translate_key = [](std::uint32_t vk, std::uint32_t, const KeyboardState& keys,
                            KeyboardLayoutId) {
        // The high bit of a key's state byte says that the key is down.
        const bool upper = (keys[VK_SHIFT] & 0x80) != 0;
        if (vk >= 'A' && vk <= 'Z') {
            // Virtual-key codes of letters equal their upper-case ASCII codes: 'H' is 0x48, and
            // without Shift 0x48 - 0x41 + 0x61 gives 0x68, 'h'.
            const auto c = static_cast<char16_t>(upper ? vk : vk - 'A' + 'a');
            return KeyTranslation{1, {c, 0, 0, 0}};
        }
        if (vk == VK_OEM_COMMA) {
            return KeyTranslation{1, {u',', 0, 0, 0}};
        }
        // Other keys, Enter among them, get a default KeyTranslation.
        return KeyTranslation{};
    };
    seam.query_focus = [] { return std::optional<FocusContext>{}; };
    // Claims that all inputs were taken, as SendInput does on success, while nothing reaches the
    // real desktop.
    seam.send_input = [](std::span<const KeyboardInput> inputs) { return inputs.size(); };
    seam.sleep_before_retry = [] {};
    return seam;
}

// The benchmarks pass events straight to handle_event, so nothing travels through the channel. Its
// sender is still kept here, next to the state that holds the receiver.
struct BenchWorker {
    BenchWorker()
        : state(make_worker_state(EventReceiver{},
                                  Engine::build(embedded_lexicon_text(), embedded_edit_cost_text()),
                                  "learned.txt")) {
        EventChannel channel = make_event_channel();
        sender = std::move(channel.sender);
        state.receiver = std::move(channel.receiver);
    }
    DesktopSeam seam = quiet_desktop();
    EventSender sender;
    WorkerState state;
};

// The character doubles as the virtual-key code and so must be upper case: 'a' (0x61) would be a
// key of the number pad.
KeyEvent letter(char upper_case, bool shift) {
    return key_event(static_cast<std::uint32_t>(upper_case), 0, shift, false, false);
}

void BM_OrdinaryLetter(benchmark::State& bench) {
    BenchWorker worker;
    const KeyEvent letters[] = {letter('W', false), letter('O', false), letter('R', false),
                                letter('D', false), letter('S', false), letter('E', false),
                                letter('N', false), letter('D', false)};
    const KeyEvent enter = key_event(VK_RETURN, 0, false, false, false);
    std::uint64_t allocations_before = 0;
    std::uint64_t events = 0;
    // Two untimed rounds let buffers grow to their working size, so that first-use allocations
    // stay out of the count started below.
    for (int warm = 0; warm < 2; ++warm) {
        for (const KeyEvent& event : letters) {
            handle_event(worker.state, worker.seam, event);
        }
        handle_event(worker.state, worker.seam, enter);
    }
    allocations_before = allocations.load();
    for (auto _ : bench) {
        for (const KeyEvent& event : letters) {
            handle_event(worker.state, worker.seam, event);
        }
        // Enter empties the word without an attempt, keeping its capacity.
        handle_event(worker.state, worker.seam, enter);
        // Eight letters and the Enter; this has to follow the length of the letters array.
        events += 9;
    }
    bench.SetItemsProcessed(static_cast<std::int64_t>(events));
    bench.counters["allocs_per_event"] = benchmark::Counter(
        static_cast<double>(allocations.load() - allocations_before) / static_cast<double>(events));
    // The rate is events per second and kInvert turns it over, so the stored value is in seconds:
    // 9,000,000 events in 0.9 s give 0.0000001, which the console prints as 100n.
    bench.counters["ns_per_event"] = benchmark::Counter(
        static_cast<double>(events), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OrdinaryLetter);

// "Hello," : a capitalised known word, which no context could change.
void BM_SeparatorWithWordDroppedByPreCheck(benchmark::State& bench) {
    BenchWorker worker;
    // An unknown "hello" could take another path at the comma, and the figure would then measure
    // something else.
    if (!is_known_word(worker.state.engine, "hello")) {
        bench.SkipWithError("the compiled-in lexicon does not know \"hello\"");
        return;
    }
    const KeyEvent word[] = {letter('H', true), letter('E', false), letter('L', false),
                             letter('L', false), letter('O', false)};
    const KeyEvent comma = key_event(VK_OEM_COMMA, 0, false, false, false);
    std::uint64_t allocations_total = 0;
    std::uint64_t separators = 0;
    // Only the separator is timed; the letters before it are not.
    for (auto _ : bench) {
        for (const KeyEvent& event : word) {
            handle_event(worker.state, worker.seam, event);
        }
        // The counter is read outside the two clock readings, so reading it is not timed, and
        // after the letters, so their allocations are left out.
        const std::uint64_t before = allocations.load();
        const auto start = std::chrono::steady_clock::now();
        handle_event(worker.state, worker.seam, comma);
        const auto end = std::chrono::steady_clock::now();
        allocations_total += allocations.load() - before;
        ++separators;
        // The library expects seconds here and takes this value as the iteration's time.
        bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    bench.SetItemsProcessed(static_cast<std::int64_t>(separators));
    bench.counters["allocs_per_separator"] = benchmark::Counter(
        static_cast<double>(allocations_total) / static_cast<double>(separators));
}
// Without UseManualTime the library would use its own clock, which also covers the five letters.
BENCHMARK(BM_SeparatorWithWordDroppedByPreCheck)->UseManualTime();

} // namespace
} // namespace pellix
