// A program's system calls on one file traced, and one of them made to fail,
// through strace. Linux only. The runner (runner.hpp) runs a program so
// when its Options say; the sweep (sweep.hpp) fails every call in turn.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

// Why a case that traces a program does not run on Windows or under
// PROGRAM_WRAPPER.
inline constexpr const char* needs_strace =
    "traces the program with strace, which needs Linux and cannot trace a program under valgrind";

// Whether programs can be traced here: on Linux, and not under
// PROGRAM_WRAPPER.
bool can_trace();

// The program's calls on one file traced into Result::trace, and, if call is
// named, the nth such call made to fail with error.
struct Strace {
    std::filesystem::path path; // the program's file, relative to its working
                                // directory; empty: the file that is its standard output
    std::string call;           // one of traced_calls; empty: none
    std::string error;          // EIO, ENOSPC, ...
    int nth = 1;
};

// The calls traced: each that a program can make on its file, natively
// (openat, read, write, lseek, close, ftruncate) or in the process in which
// Wine runs a Windows program, a 32-bit one (pread64, _llseek).
inline constexpr const char* traced_calls =
    "openat,read,pread64,write,lseek,_llseek,close,ftruncate";

// The words that run program (its words: Wine's before a Windows program's)
// under strace as options says; path is the traced file's absolute name,
// trace where the trace goes:
//   strace -f -o TRACE -P PATH [-P NAME] -e trace=CALLS
//          [-e inject=CALL:error=ERROR:when=N] PROGRAM...
// NAME is the relative name the program opens the file by: strace matches a
// call that names a file by the name as given, and one on a descriptor by
// the absolute name of the file it is open on.
std::vector<std::string> strace_command(const Strace& options, const std::filesystem::path& path,
                                        const std::filesystem::path& trace,
                                        const std::vector<std::string>& program);

// A line of a trace without the process number that strace -f puts first.
std::string_view call_of(std::string_view line);

// The bytes of each write in a trace, in order, as strace shows them
// (escaped, as in "Kalde\n", without the quotes).
std::vector<std::string> writes(const std::string& trace);

} // namespace harness
