// File: main/fix_count.hpp
// The count of corrections in effect: loaded at start-up, changed only by the
// worker, shown by the user interface. Relaxed atomic loads and stores; there is
// one writer at any time, so no read-modify-write is needed.
#pragma once

#include <atomic>
#include <cstdint>

namespace pellix {

inline std::atomic<std::uint64_t> fix_count{0};

} // namespace pellix
