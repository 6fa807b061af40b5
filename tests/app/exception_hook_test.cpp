/*
 * Feeds error messages to TExceptionHook::Handle and checks how the hook reacts outside a build,
 * in a quick build and during a complete rebuild. HandleWith gives the hook callbacks that answer
 * with fixed states and note each effect in an Outcome, which the tests then compare.
 */
#include "hooks/exception_hook.h"

#include <gtest/gtest.h>

namespace vidlomar {
namespace {

struct Outcome {
    std::string shown;
    bool enabled = false;
    // Counted instead of flagged, so cancelling the range twice would fail the check for 1.
    int rangeCancels = 0;
    bool rebuildSet = false;
    bool restarted = false;
};

Outcome HandleWith(const std::string& message, bool building, bool completeRebuild,
                   bool tableOpen) {
    Outcome out;
    // The state callbacks copy their flags, but the effect callbacks write into `out` by
    // reference, so the hook must not be used after this function returns.
    TExceptionHook hook({
        .Building = [=] { return building; },
        .FramesTableOpen = [=] { return tableOpen; },
        .CancelFramesRange = [&] { ++out.rangeCancels; },
        .EnableMainWindow = [&] { out.enabled = true; },
        .CompleteRebuild = [=] { return completeRebuild; },
        .SetCompleteRebuild = [&] { out.rebuildSet = true; },
        .RestartPreview = [&] { out.restarted = true; },
        .ShowError = [&](const std::string& text) { out.shown = text; },
    });
    hook.Handle(message);
    return out;
}

TEST(ExceptionHook, ShowsTheMessageOutsideABuild) {
    const Outcome out = HandleWith("Access violation at 0042", false, false, true);
    EXPECT_EQ(out.shown, "Access violation at 0042");
    EXPECT_EQ(out.rangeCancels, 1);  // an open table loses its range first
    EXPECT_FALSE(out.restarted);
}

TEST(ExceptionHook, AccessFaultDuringAQuickBuildRebuildsWithoutABox) {
    // Lower case here and capitals in the next test: both must count as an access fault.
    const Outcome out = HandleWith("access violation", true, false, false);
    EXPECT_EQ(out.shown, "");
    EXPECT_TRUE(out.enabled);
    EXPECT_TRUE(out.rebuildSet);
    EXPECT_TRUE(out.restarted);
}

TEST(ExceptionHook, AccessFaultDuringAFullBuildExplains) {
    const Outcome out = HandleWith("ACCESS denied", true, true, false);
    EXPECT_EQ(out.shown, TExceptionHook::kPreviewFailedMessage);
    EXPECT_TRUE(out.enabled);
    EXPECT_FALSE(out.restarted);
    // Other errors during a build keep their own text.
    EXPECT_EQ(HandleWith("Disk full", true, false, false).shown, "Disk full");
}

}  // namespace
}  // namespace vidlomar
