#pragma once
// Whether the build runs under the address sanitizer (GCC names it with a
// macro, Clang with a feature).

#if defined(__SANITIZE_ADDRESS__)
#define CORVANEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANEL_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef CORVANEL_ADDRESS_SANITIZER
inline constexpr bool ADDRESS_SANITIZER = true;
#else
inline constexpr bool ADDRESS_SANITIZER = false;
#endif
