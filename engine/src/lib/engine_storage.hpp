// The library's own access to what an engine holds; code outside the library
// goes through the functions of pellix/engine.hpp, which keep the candidate
// index and the learned-word store in step with the tables.
#pragma once

#include "pellix/engine.hpp"

namespace pellix::detail {

struct EngineAccess {
    static EngineStorage& of(Engine& engine) { return engine.storage_; }
    static const EngineStorage& of(const Engine& engine) { return engine.storage_; }
};

inline EngineStorage& engine_storage(Engine& engine) {
    return EngineAccess::of(engine);
}
inline const EngineStorage& engine_storage(const Engine& engine) {
    return EngineAccess::of(engine);
}

} // namespace pellix::detail
