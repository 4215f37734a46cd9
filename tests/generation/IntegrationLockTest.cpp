// The lock that keeps two runs of one integration apart, in the form that
// lies in an integration's folder and is gone once no run holds it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "IntegrationLock.h"
#include "TempDir.h"

namespace generationtest {

TEST(IntegrationLock, AFolderLockIsRemovedByTheLastRunToLetItGo) {
    testsupport::TempDir dir;
    const auto file = dir.File(".integracao-neogrid.lock");
    std::optional<generation::IntegrationLock> first(std::in_place, file, 1, true);
    std::optional<generation::IntegrationLock> second(std::in_place, file, 2, true);
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(file)) << "removido enquanto a integração 2 o segurava";
    second.reset();
    EXPECT_FALSE(std::filesystem::exists(file));

    // a lock of the database's file stays, as before
    { const generation::IntegrationLock kept(file, 1); }
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(IntegrationLock, ARunThatWaitedWhileTheFileWentLocksTheNewOne) {
    testsupport::TempDir dir;
    const auto file = dir.File(".integracao-neogrid.lock");
    std::optional<generation::IntegrationLock> holder(std::in_place, file, 7, true);
    bool heldTheNamedFile = false;
    std::thread waiter([&] {
        const generation::IntegrationLock lock(file, 7, true);
        // whoever comes now must wait for this run: the file under the name is the locked one
        heldTheNamedFile = std::filesystem::exists(file);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.reset();  // removes the file the waiter had opened
    waiter.join();
    EXPECT_TRUE(heldTheNamedFile);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace generationtest
