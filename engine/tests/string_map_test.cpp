// The open-addressing map behind the engine's tables: lookups after growth and
// after erasing from the middle of probe runs.
#include "pellix/string_map.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>

namespace {

TEST(StringMap, AgreesWithAReferenceMapUnderRandomInsertsAndErases) {
    // A small key space keeps the table full of long probe runs, where a wrong
    // backward shift on erase loses or duplicates entries.
    std::deque<std::string> keys;
    for (int i = 0; i < 300; ++i) {
        keys.emplace_back("k").append(std::to_string(i * 7919 % 1000));
    }
    pellix::StringMap<int> map;
    std::map<std::string_view, int> reference;
    std::mt19937 random(99);
    for (int step = 0; step < 30000; ++step) {
        const std::string_view key = keys[random() % keys.size()];
        if (random() % 3 == 0) {
            EXPECT_EQ(map.erase(key), reference.erase(key) == 1) << key;
        } else {
            map.insert_or_assign(key, step);
            reference[key] = step;
        }
        if (step % 1000 == 0) {
            ASSERT_EQ(map.size(), reference.size());
            for (const std::string& k : keys) {
                const int* found = map.find(k);
                const auto it = reference.find(k);
                ASSERT_EQ(found != nullptr, it != reference.end()) << k << " at " << step;
                if (found != nullptr) {
                    ASSERT_EQ(*found, it->second) << k;
                }
            }
        }
    }
}

TEST(StringMap, EmptyKeyIsAnOrdinaryKey) {
    pellix::StringMap<int> map;
    EXPECT_EQ(map.find(""), nullptr);
    const std::string empty;
    map.insert_or_assign(empty, 5);
    ASSERT_NE(map.find(std::string_view{}), nullptr);
    EXPECT_EQ(*map.find(""), 5);
    EXPECT_TRUE(map.erase(""));
    EXPECT_TRUE(map.empty());
}

} // namespace
