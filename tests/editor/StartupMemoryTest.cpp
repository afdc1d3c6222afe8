#include "editor/StartupMemory.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__linux__)
long PageFaultsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
#endif

} // namespace

// The memory made ready at start serves the allocations after it, including an image-sized
// block, without a page fault for each page first written.
TEST(StartupMemory, AllocationsAfterItFindTheirPagesPresent)
{
#if !defined(__linux__) || !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "measured with the GNU C library's allocator on Linux";
#else
    constexpr std::size_t kBlock = 8 << 20;
    const std::size_t freeBefore = mallinfo2().fordblks;
    TStartupMemory memory(kBlock);
    if (!memory.Finish())
        GTEST_SKIP() << "this kernel cannot make memory present ahead";
    // The block stays with the heap as free memory, instead of being handed back to the system.
    EXPECT_GE(mallinfo2().fordblks, freeBefore + kBlock * 3 / 4);
    constexpr std::size_t kImage = 2 << 20; // 512 pages
    const long before = PageFaultsOfThisThread();
    char *image = static_cast<char *>(std::malloc(kImage));
    ASSERT_NE(image, nullptr);
    std::memset(image, 1, kImage);
    const long faults = PageFaultsOfThisThread() - before;
    std::free(image);
    EXPECT_LT(faults, 16) << "a fresh block would fault on each of its 512 pages";
#endif
}
