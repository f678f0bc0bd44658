#pragma once

#include <cstddef>

// Counts heap allocations made by the current thread while a ScopedAllocationCount
// is alive. The global operator new of the test binary reports here.
namespace allocation
{
struct ScopedAllocationCount
{
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    size_t count() const;
};
} // namespace allocation
