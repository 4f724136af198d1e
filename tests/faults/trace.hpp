// A program's system calls on one file traced, and one of them made to fail,
// through strace: a prefix of a run's Options (options.hpp), which an
// ordinary run does not have. Linux only. The sweep (sweep.hpp) fails every
// call in turn.
#pragma once

#include "harness/options.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

// The program's calls on one file traced into Result::record, and, if call
// is named, the nth such call made to fail with error.
struct Strace {
    std::filesystem::path path; // the program's file, relative to its working
                                // directory; empty: the file that is its standard output
    std::string call;           // one of traced_calls; empty: none
    std::string error;          // EIO, ENOSPC, ...
    int nth = 1;
};

// The calls traced: each that a program can make on its file, natively
// (openat, read, write, lseek, close, ftruncate, newfstatat) or in the
// process in which Wine runs a Windows program, a 32-bit one (pread64,
// _llseek).
inline constexpr const char* traced_calls =
    "openat,read,pread64,write,lseek,_llseek,close,ftruncate,newfstatat";

// The prefix that runs a program under strace as strace says:
//   strace -f -o RECORD -P PATH [-P NAME] -e trace=CALLS
//          [-e inject=CALL:error=ERROR:when=N]
// PATH is the traced file's absolute name, NAME the relative name the
// program opens it by: strace matches a call that names a file by the name
// as given, and one on a descriptor by the absolute name of the file it is
// open on. -f: Wine runs a Windows program in a process it starts, with
// threads.
Prefix traced(const Strace& strace);

// A second writer: a shell that, once the program's file at path holds
// ready, waits a second and adds more to it, as another program could, while
// strace holds the program's nth call on the file of the kind held for three
// seconds as it enters it. So the bytes come while the program is at a known
// step: the held call sees them, the calls before it did not.
Prefix second_writer(const std::filesystem::path& path, const std::string& ready,
                     const std::string& more, const std::string& held, int nth);

// Runs program as options say, with a traced() prefix, and takes out of its
// standard error the line in which strace says how it resolved NAME.
Result run_traced(const std::filesystem::path& program, const Options& options);

// Whether the call to fail was made, and failed.
bool injected(const Result& r);

// A line of a trace without the process number that strace -f puts first.
std::string_view call_of(std::string_view line);

// The bytes of each write in a trace, in order, as strace shows them
// (escaped, as in "Kalde\n", without the quotes).
std::vector<std::string> writes(const std::string& trace);

} // namespace harness
