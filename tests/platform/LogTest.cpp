// The event log hands each record to every sink; sinks come and go while records are handed out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"

using namespace platform;

namespace {

TEST(Log, ASinkAddedOrRemovedWhileARecordIsHandedOutTakesEffectFromTheNextRecord) {
    std::vector<std::string> seen;
    int late = 0, second = 0;
    second = Debug::AddSink([&](const LogRecord& r) { seen.push_back("second " + r.kind); });
    int first = 0;
    // Ids grow, so the sink added here comes after `second`; it removes itself on its second record and
    // removes `second` on its first.
    first = Debug::AddSink([&](const LogRecord& r) {
        seen.push_back("first " + r.kind);
        if (r.kind == "a") {
            Debug::RemoveSink(second);
            late = Debug::AddSink([&](const LogRecord& r2) { seen.push_back("late " + r2.kind); });
            Debug::Emit({"nested", "", {}});  // handed out inside a record: the removed sink is skipped
        }
        if (r.kind == "b") Debug::RemoveSink(first);
    });
    Debug::Emit({"a", "", {}});
    Debug::Emit({"b", "", {}});
    Debug::Emit({"c", "", {}});
    EXPECT_EQ(seen, (std::vector<std::string>{"second a", "first a", "first nested", "late nested", "first b",
                                              "late b", "late c"}));
    EXPECT_TRUE(Debug::HasSinks());
    Debug::RemoveSink(late);
    EXPECT_FALSE(Debug::HasSinks());
}

}  // namespace
