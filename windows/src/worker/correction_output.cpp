#include "worker/correction_output.hpp"

#include "input/input_codes.hpp"
#include "input/key_event.hpp"
#include "input/self_input_gate.hpp"
#include "pellix/unicode.hpp"
#include "state/fix_count.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

namespace pellix {

namespace {

void append_press_and_release(std::vector<KeyboardInput>& inputs, std::uint16_t vk,
                              std::uint16_t scan, std::uint32_t flags) {
    inputs.push_back({vk, scan, flags, 0, SELF_INPUT_MARKER});
    inputs.push_back({vk, scan, flags | KEYEVENTF_KEYUP, 0, SELF_INPUT_MARKER});
}

} // namespace

std::vector<KeyboardInput> replacement_inputs(std::size_t erase_count, std::string_view text) {
    const std::u16string units = unicode::utf8_to_utf16(text);
    std::vector<KeyboardInput> inputs;
    inputs.reserve(2 * (erase_count + units.size()));
    for (std::size_t i = 0; i < erase_count; ++i) {
        append_press_and_release(inputs, static_cast<std::uint16_t>(VK_BACK), 0, 0);
    }
    for (char16_t unit : units) {
        append_press_and_release(inputs, 0, static_cast<std::uint16_t>(unit), KEYEVENTF_UNICODE);
    }
    return inputs;
}

std::uint64_t steady_now_ms() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

SendOutcome send_replacement(const DesktopSeam& seam, std::size_t erase_count,
                             std::string_view text, const std::function<bool()>& typed_on) {
    const std::vector<KeyboardInput> inputs = replacement_inputs(erase_count, text);
    if (!open_gate(self_input_gate, inputs.size(), steady_now_ms())) {
        // The last batch is still passing the hook: sending now could tear one of the two.
        return SendOutcome::NotTyped;
    }
    if (typed_on && typed_on()) {
        cancel_gate(self_input_gate);
        return SendOutcome::TypedOn;
    }
    if (inputs.empty()) {
        cancel_gate(self_input_gate);
        return SendOutcome::Typed;
    }
    const std::size_t inserted = seam_send_input(seam, inputs);
    records_not_inserted(self_input_gate, inputs.size() - std::min(inserted, inputs.size()));
    seam_await_self_input(seam);
    const GateVerdict verdict = close_gate(self_input_gate, steady_now_ms());
    if (verdict.phase == GatePhase::HeldBack) {
        // Dropped whole, the batch left the text as it was. Records the hook has
        // not seen yet will be dropped too; only one the system never showed the
        // hook could have got through, and then nobody knows what it did.
        return verdict.whole ? SendOutcome::TypedOn : SendOutcome::NotTyped;
    }
    return inserted == inputs.size() ? SendOutcome::Typed : SendOutcome::NotTyped;
}

void update_fix_count(const DesktopSeam& seam, FixCountDirection direction) {
    // The worker is the only writer, so load-compute-store is enough.
    const std::uint64_t count = fix_count.load(std::memory_order_relaxed);
    std::uint64_t next = count;
    if (direction == FixCountDirection::Up) {
        next = count + 1;
    } else if (count > 0) {
        next = count - 1;
    }
    fix_count.store(next, std::memory_order_relaxed);
    seam_save_fix_count(seam, next);
}

} // namespace pellix
