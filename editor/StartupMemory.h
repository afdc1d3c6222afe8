#pragma once

#include <cstddef>
#include <thread>
#include <vector>

// Gets heap memory ready for the editor's first allocations on a second thread while the
// window is being set up. A page of fresh memory costs a page fault when first written; on a
// virtual machine a fault costs many times what writing the page does, and a starting editor
// writes thousands of pages. The block is made present in a few calls and given back to the
// heap by Finish, where the allocations that follow find its pages ready. Large images up to
// a few megabytes are taken from the heap too, and freed memory is kept for reuse, instead of
// each image mapping fresh pages. Does nothing where the system cannot make memory present
// ahead.
class TStartupMemory
{
public:
    explicit TStartupMemory(std::size_t bytes);
    ~TStartupMemory();
    TStartupMemory(const TStartupMemory &) = delete;
    TStartupMemory &operator=(const TStartupMemory &) = delete;

    // Waits for the thread and gives the block back to the heap; answers whether its pages
    // were made present.
    bool Finish();

private:
    static constexpr std::size_t kMmapThreshold = 4 << 20;
    static constexpr std::size_t kPiece = kMmapThreshold / 2;
    std::vector<void *> m_pieces;
    std::thread m_thread;
    bool m_present = false;
};
