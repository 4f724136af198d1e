// Every difference between the platforms that the tests know of, stated
// once. Those of tracing, which Linux alone has, are in trace.hpp; the record
// file's path, which repeats recordio's own choice, is in recordio_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace harness {

#ifdef _WIN32
inline constexpr bool windows = true;
#else
inline constexpr bool windows = false;
#endif

// A line end as a text file stores it and as standard output (in text mode)
// prints it.
inline constexpr std::string_view eol = windows ? "\r\n" : "\n";

// Lines written with '\n' as their line end, as the platform stores and
// prints them.
std::string text(std::string_view lines);

// On Windows a Ctrl-Z (0x1A) ends the input of a text stream, so a test's
// input holds it nowhere it means a byte of data.
inline constexpr bool ends_text_input(char c)
{
    return windows && c == '\x1A';
}

// libc++'s file streams read through C's stdio, which takes a failed read
// after all the data for the end of the file: the program never learns of it
// (the sweep lets it pass, and a failed seek there too, which a program that
// checks no close after reading does not see). libstdc++ and MSVC's library
// read through the system's calls, and see it.
#ifdef _LIBCPP_VERSION
inline constexpr bool reads_through_stdio = true;
#else
inline constexpr bool reads_through_stdio = false;
#endif

// Whether the tests and the programs are built with AddressSanitizer. GCC
// says so with a macro, Clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__clang__)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

// Why a case that needs a Unix device (/dev/full, /dev/null, /dev/zero,
// /dev/urandom), a closed or odd standard stream, a FIFO or a limit on the
// address space does not run on Windows.
inline constexpr const char* needs_unix =
    "needs a Unix device (/dev/full, /dev/null, /dev/zero, /dev/urandom), a closed standard "
    "stream, a FIFO or setrlimit, which Windows does not have";

// The words of PROGRAM_WRAPPER, separated by ';' (a checker such as valgrind
// and its options), which every program is run after; empty if it is unset.
std::vector<std::string> wrapper();

// Whether the programs run under a checker that needs far more address space
// than they do (the sanitizers, or valgrind through PROGRAM_WRAPPER), so that
// a case that limits it would measure the checker; and why it is skipped.
bool under_checker();
inline constexpr const char* checker_needs_memory =
    "the sanitizers and valgrind need far more address space than the limit allows";

} // namespace harness
