// Every difference between the platforms in what the programs do that the
// tests know of, stated once, and the facts the rule's table is made of.
// What each platform can run, and why not, is that one table (cannot_run,
// options.cpp). Those of tracing, which Linux alone has, are in trace.hpp;
// the record file's path, which repeats recordio's own choice, is in
// recordio_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace harness {

// Whether the programs are Windows programs: built for Windows and run
// there, or run under Wine by a suite built for Linux (FILESTREAMS_UNDER_WINE),
// which starts each as `wine PROGRAM.exe` (emulator()).
#if defined(_WIN32) || defined(FILESTREAMS_UNDER_WINE)
inline constexpr bool windows = true;
#else
inline constexpr bool windows = false;
#endif
#ifdef FILESTREAMS_UNDER_WINE
inline constexpr bool under_wine = true;
#else
inline constexpr bool under_wine = false;
#endif
// Whether the tests themselves run on Windows, and start the programs
// through Windows' calls (process_windows.cpp).
#ifdef _WIN32
inline constexpr bool host_is_windows = true;
#else
inline constexpr bool host_is_windows = false;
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

// libc++'s file streams read through C's stdio, and its underflow takes a
// failed fread after all the data for the end of the file: the program never
// learns of it (the sweep lets it pass, and a failed seek there too, which a
// program that checks no close after reading does not see). libstdc++ reads
// through the system's calls, and sees it.
#ifdef _LIBCPP_VERSION
inline constexpr bool reads_through_stdio = true;
#else
inline constexpr bool reads_through_stdio = false;
#endif

// Wine's msvcrt finds no file where a FIFO or a link to a Unix device stands
// in the place of a program's file: its size cannot be read, which linesio
// and wordio report, where on Linux such a file has no size to compare.
inline constexpr bool unix_file_has_no_size_to_read = under_wine;

// C's stdio, which libc++'s file streams go through, reads the size of each
// file it opens (newfstatat on its descriptor) to size its buffer: one such
// call for each stream a program has used before its own size check.
inline constexpr int stdio_sizes_per_stream = reads_through_stdio ? 1 : 0;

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

// The words of PROGRAM_WRAPPER, separated by ';' (a checker such as valgrind
// and its options), which every program is run after; empty if it is unset.
std::vector<std::string> wrapper();
// The words that start a Windows program under Wine (env WINEPREFIX=...
// wine), which every program is run after; empty where the programs run
// natively.
std::vector<std::string> emulator();
// hold.exe, which holds a file open without sharing (tests/windows/hold.cpp), where
// the cross build made it for the suite run under Wine; and whether it is.
std::string hold_program();
bool can_hold();

// Whether the programs run under a checker that needs far more address space
// than they do (the sanitizers, or valgrind through PROGRAM_WRAPPER), so that
// a case that limits it would measure the checker.
bool under_checker();

} // namespace harness
