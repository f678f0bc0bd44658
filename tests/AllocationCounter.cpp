/*
 * Counts the current thread's heap allocations by replacing the C allocation entry points with
 * versions that note each call and then forward to glibc's internal allocators.
 * ScopedAllocationCount zeroes the count and turns counting on for its lifetime, and count() reads
 * the total so far.
 */
#include "AllocationCounter.h"

#include <cstdlib>

// Interposes the C allocator: operator new, the framework's heap blocks and the
// standard containers all end up here.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
// Thread-local, so a scope on one thread never counts allocations made on another.
__thread bool counting = false;
__thread size_t allocations = 0;

inline void note() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        note();
        // Calls glibc's internal entry rather than malloc, which would re-enter this function.
        return __libc_malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        note();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t size)
    {
        note();
        return __libc_realloc (p, size);
    }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        note();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return 12; // ENOMEM
        *out = p;
        return 0;
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }
}

namespace allocation
{
ScopedAllocationCount::ScopedAllocationCount()
{
    allocations = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    // Turns counting off without resetting, so count() still reads the total after the scope ends.
    counting = false;
}

size_t ScopedAllocationCount::count() const
{
    return allocations;
}
} // namespace allocation
