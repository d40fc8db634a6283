/*
 * Chooses between two layouts by two routes that share the device cache. The full pass empties the
 * cache and settles the layout afresh; the check on each input fills it one device at a time and
 * may switch the layout. Both act only through the seam and have a layout kept before its event is
 * sent.
 */
#include "keyboards/keyboard_detection.hpp"

#include "pellix/unicode.hpp"

namespace pellix {

namespace {

// Only the text is folded, so the fragment must already be lower case: "VID_5A52&PID_5A53" in a
// path matches the hardware id constant.
bool contains_folded(std::u16string_view text, std::string_view fragment) {
    return unicode::to_lower(unicode::utf16_to_utf8(text)).find(fragment) != std::string::npos;
}

LayoutId layout_of_device(DeviceLayoutCache& cache, std::uint64_t device,
                          const DetectionSeam& seam) {
    if (const auto found = cache.find(device); found != cache.end()) {
        return found->second;
    }
    const LayoutId layout = seam.is_zuro_keyboard(device) ? LayoutId::Zuro : LayoutId::Standard;
    // Standard is stored as well, so an ordinary keyboard is not examined again at every key.
    cache.emplace(device, layout);
    return layout;
}

LayoutId scan_attached_keyboards(const DetectionSeam& seam) {
    const std::optional<std::vector<RawDevice>> devices = seam.list_devices();
    if (!devices) {
        return LayoutId::Standard;
    }
    for (const RawDevice& device : *devices) {
        // The scan bypasses the cache, so a device found here is classified again when it first
        // types.
        if (device.keyboard && seam.is_zuro_keyboard(device.handle)) {
            return LayoutId::Zuro;
        }
    }
    return LayoutId::Standard;
}

} // namespace

bool is_zuro_identity(std::u16string_view device_path,
                      const std::function<std::optional<std::u16string>()>& read_product) {
    if (contains_folded(device_path, ZURO_HARDWARE_ID)) {
        return true;
    }
    const std::optional<std::u16string> product = read_product();
    return product && contains_folded(*product, ZURO_PRODUCT_NAME);
}

void detect_keyboards(const KeyboardSettings& settings, DeviceLayoutCache& cache,
                      const DetectionSeam& seam) {
    cache.clear();
    LayoutId layout = LayoutId::Standard;
    switch (settings.choice) {
    case KeyboardChoice::Qwerty:
        layout = LayoutId::Standard;
        break;
    case KeyboardChoice::Zuro:
        layout = LayoutId::Zuro;
        break;
    case KeyboardChoice::Auto:
    default:
        layout = scan_attached_keyboards(seam);
        break;
    }
    seam.use_layout(layout);
    seam.send(layout_event(layout));
    seam.send(pause_event(settings.paused));
    seam.show_state();
}

void on_keyboard_input(const KeyboardSettings& settings, DeviceLayoutCache& cache,
                       std::uint64_t device, const DetectionSeam& seam) {
    if (device == 0 || device == ~std::uint64_t{0}) {
        return;
    }
    const LayoutId layout = layout_of_device(cache, device, seam);
    // The device is cached by now even under a fixed choice. In auto mode, a key from a Standard
    // device while Zuro is current switches back to Standard.
    if (settings.choice != KeyboardChoice::Auto || layout == settings.current_layout) {
        return;
    }
    seam.use_layout(layout);
    seam.send(layout_event(layout));
    seam.show_state();
}

} // namespace pellix
