/*
 * Checks that a lock file admits one holder at a time, with several lock objects in one process
 * sharing a path in a temporary folder, and that release, destruction, a missing folder and the
 * default path give the results callers rely on.
 */
#include "x11/recording_lock.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace vidlomar {
namespace {

TEST(RecordingLock, OneHolderAtATimeUntilItLetsGo) {
    testing::TempFolder folder;
    TRecordingLock first(folder.File("watch.lock"));
    TRecordingLock second(folder.File("watch.lock"));
    EXPECT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Acquire());
    // The path decides, not the object: a second lock on the same file is refused even inside one
    // process.
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_TRUE(second.Acquire());
    {
        TRecordingLock third(folder.File("watch.lock"));
        EXPECT_FALSE(third.Acquire());
    }
    second.Release();
}

TEST(RecordingLock, AHolderThatEndsLetsGo) {
    testing::TempFolder folder;
    {
        TRecordingLock gone(folder.File("watch.lock"));
        ASSERT_TRUE(gone.Acquire());
    }
    TRecordingLock next(folder.File("watch.lock"));
    EXPECT_TRUE(next.Acquire());
}

TEST(RecordingLock, AFolderThatIsNotThereIsATypedError) {
    testing::TempFolder folder;
    TRecordingLock lock(folder.File("missing/watch.lock"));
    EXPECT_THROW(lock.Acquire(), TRecordingLockError);
}

TEST(RecordingLock, TheDefaultFileIsInTheRuntimeFolder) {
    testing::TempFolder folder;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv runs, because setenv may invalidate the pointer that getenv returned.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    EXPECT_EQ(TRecordingLock::DefaultPath(), folder.File("vidlomar-watch.lock"));
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace vidlomar
