// An open-addressing hash map from byte strings to small values, used for the
// engine's word, contraction and edit-rule tables.
//
// The map stores keys as views: it never owns key bytes. The engine keys it by
// views into the compiled-in texts (alive for the whole process) and by views
// into its own stable store of learned words, so building the ~359,000-word
// table allocates one flat slot array and nothing per word. A slot is a pointer,
// a 32-bit length, a 16-bit tag (15 hash bits and an occupied bit) and the
// value: 16 bytes for a 16-bit score, against about 60 bytes a word for a
// node-based map with owned strings. Linear probing keeps a lookup to one or
// two cache lines; erasing shifts later entries back, so there are no tombstones.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace pellix {

// A 64-bit hash of a byte string, reading eight bytes at a time.
inline std::uint64_t hash_bytes(std::string_view bytes) {
    constexpr std::uint64_t K1 = 0x9E3779B97F4A7C15ULL;
    constexpr std::uint64_t K2 = 0xC2B2AE3D27D4EB4FULL;
    std::uint64_t h = K2 ^ (bytes.size() * K1);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        h = std::rotl(h ^ (chunk * K1), 29) * K2;
        p += 8;
        left -= 8;
    }
    if (left > 0) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, p, left);
        h = std::rotl(h ^ (chunk * K1), 29) * K2;
    }
    // Final avalanche, so that both the low bits (the slot) and the high bits
    // (the tag) depend on every input byte.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

template <class Value> class StringMap {
public:
    StringMap() = default;

    // Makes room for `count` entries without growing.
    void reserve(std::size_t count) {
        const std::size_t wanted = slots_for(count);
        if (wanted > slots_.size()) {
            rehash(wanted);
        }
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const Value* find(std::string_view key) const {
        if (size_ == 0 || key.size() > MAX_KEY) {
            return nullptr;
        }
        const std::uint64_t h = hash_bytes(key);
        const std::uint16_t tag = tag_of(h);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.tag == 0) {
                return nullptr;
            }
            if (slot.tag == tag && same_key(slot, key)) {
                return &slot.value;
            }
        }
    }

    Value* find(std::string_view key) {
        return const_cast<Value*>(static_cast<const StringMap&>(*this).find(key));
    }

    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Inserts the key, or replaces the value of an equal key (keeping the old
    // view). The key's bytes must outlive the map. Keys longer than 4 GiB are
    // not stored.
    void insert_or_assign(std::string_view key, Value value) {
        insert_or_assign(key, value, hash_bytes(key));
    }

    // The same with the key's hash_bytes already known. Bulk loading hashes a
    // few keys ahead and prefetches their slots, so that the cache misses of
    // the inserts overlap.
    void insert_or_assign(std::string_view key, Value value, std::uint64_t h) {
        if (key.size() > MAX_KEY) {
            return;
        }
        if (slots_for(size_ + 1) > slots_.size()) {
            rehash(slots_for(size_ + 1));
        }
        const std::uint16_t tag = tag_of(h);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.tag == 0) {
                slot.key = key.data();
                slot.key_size = static_cast<std::uint32_t>(key.size());
                slot.tag = tag;
                slot.value = value;
                ++size_;
                return;
            }
            if (slot.tag == tag && same_key(slot, key)) {
                slot.value = value;
                return;
            }
        }
    }

    // A hint that the key with this hash is about to be looked up or inserted.
    void prefetch(std::uint64_t h) const {
#if defined(__GNUC__)
        if (!slots_.empty()) {
            __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
        }
#else
        (void)h;
#endif
    }

    // Removes the key if present; returns whether it was.
    bool erase(std::string_view key) {
        if (size_ == 0 || key.size() > MAX_KEY) {
            return false;
        }
        const std::uint64_t h = hash_bytes(key);
        const std::uint16_t tag = tag_of(h);
        const std::size_t mask = slots_.size() - 1;
        std::size_t hole = h & mask;
        for (;; hole = (hole + 1) & mask) {
            const Slot& slot = slots_[hole];
            if (slot.tag == 0) {
                return false;
            }
            if (slot.tag == tag && same_key(slot, key)) {
                break;
            }
        }
        // Backward-shift deletion: move every later entry of the probe run whose
        // home slot does not lie between the hole and its own slot into the hole.
        for (std::size_t next = (hole + 1) & mask;; next = (next + 1) & mask) {
            Slot& slot = slots_[next];
            if (slot.tag == 0) {
                break;
            }
            const std::size_t home = hash_bytes(key_of(slot)) & mask;
            const bool stays = ((next - home) & mask) < ((next - hole) & mask);
            if (!stays) {
                slots_[hole] = slot;
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --size_;
        return true;
    }

    // Calls f(key, value) for every entry, in no particular order.
    template <class F> void for_each(F&& f) const {
        for (const Slot& slot : slots_) {
            if (slot.tag != 0) {
                f(key_of(slot), slot.value);
            }
        }
    }

    // Bytes held by the slot array (for memory figures).
    std::size_t allocated_bytes() const {
        return slots_.capacity() * sizeof(Slot);
    }

private:
    static constexpr std::size_t MAX_KEY = std::numeric_limits<std::uint32_t>::max();

    struct Slot {
        const char* key = nullptr;
        std::uint32_t key_size = 0;
        std::uint16_t tag = 0; // 0: empty; otherwise 0x8000 | 15 hash bits
        Value value{};
    };

    static std::uint16_t tag_of(std::uint64_t h) {
        return static_cast<std::uint16_t>((h >> 49) | 0x8000U);
    }

    static std::string_view key_of(const Slot& slot) {
        return {slot.key, slot.key_size};
    }

    static bool same_key(const Slot& slot, std::string_view key) {
        return slot.key_size == key.size() &&
               (key.empty() || std::memcmp(slot.key, key.data(), key.size()) == 0);
    }

    // A power of two that keeps the load at or below 3/4.
    static std::size_t slots_for(std::size_t count) {
        return std::bit_ceil(std::max<std::size_t>(16, count + count / 3 + 1));
    }

    void rehash(std::size_t slot_count) {
        std::vector<Slot> old(slot_count);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.tag == 0) {
                continue;
            }
            std::size_t i = hash_bytes(key_of(slot)) & mask;
            while (slots_[i].tag != 0) {
                i = (i + 1) & mask;
            }
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace pellix
