// The memory a piece of work takes at its peak, beyond what the process held before it: the
// work runs in a child process of its own (forked), so that nothing the tests did before counts
// and nothing it leaves stays.
#pragma once
#include <cstdint>
#include <functional>

namespace tbx {

// The bytes the work added at its peak; -1 when it failed (returned false) or the child could
// not tell. Measured as the growth of the child's peak resident size, except under
// AddressSanitizer, whose allocator keeps freed memory from reuse for a while: there, as the
// peak of the bytes allocated and not yet freed.
int64_t PeakMemoryOf(const std::function<bool()>& work);

}  // namespace tbx
