#include "editor/StartupMemory.h"

#include <algorithm>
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
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // The block is taken in pieces below the size the heap maps on its own: a block mapped
    // apart would be unmapped again when freed, and its pages lost to the heap.
    for (std::size_t taken = 0; taken < bytes; taken += kPiece) {
        void *piece = std::malloc(std::min(kPiece, bytes - taken));
        if (!piece)
            break;
        m_pieces.push_back(piece);
    }
    if (m_pieces.empty())
        return;
    m_thread = std::thread([this, bytes] {
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        bool present = true;
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            const auto begin = reinterpret_cast<std::uintptr_t>(m_pieces[i]);
            const auto size = std::min(kPiece, bytes - i * kPiece);
            const auto start = (begin + page - 1) & ~(page - 1);
            const auto end = (begin + size) & ~(page - 1);
            // A kernel without the call refuses it, and the memory is used as it comes.
            if (end > start)
                present = present && madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE) == 0;
        }
        m_present = present;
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
    // Freed from the top down, the pieces join the free space at the top of the heap.
    for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend(); ++piece)
        std::free(*piece);
    m_pieces.clear();
    return m_present;
}
