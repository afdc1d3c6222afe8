#include "editor/StartupMemory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

TStartupMemory::TStartupMemory(std::size_t bytes)
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    // Images of the window's size come from the heap, and up to 32 MB freed at its top stay.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    m_block = std::malloc(bytes);
    if (!m_block)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(m_block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(m_block) + bytes) & ~(page - 1);
    if (end > start)
        m_thread = std::thread([this, start, end] {
            // A kernel without the call refuses it, and the memory is used as it comes.
            m_present = madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE) == 0;
        });
#else
    (void)bytes;
#endif
}

TStartupMemory::~TStartupMemory()
{
    Finish();
}

bool TStartupMemory::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
    std::free(m_block);
    m_block = nullptr;
    return m_present;
}
