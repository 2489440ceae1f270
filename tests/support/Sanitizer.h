// Whether this test program runs under AddressSanitizer, whose allocator
// keeps its own pages and books (heap figures and giving pages back mean
// nothing there, and it finds leaks itself).
#pragma once

namespace bwtest {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace bwtest
