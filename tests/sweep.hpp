// A program's system calls traced, and made to fail, through strace; and the
// sweep, which fails every call of one kind on a program's file, or on its
// standard output, in turn: the first, the second and so on, until the
// program makes no more such calls. Linux only.
//
// The program runs as
//   strace -o TRACE -P FILE [-P NAME] -e trace=openat,read,write,lseek,close,ftruncate
//          -e inject=CALL:error=ERROR:when=N PROGRAM
// where FILE is the absolute name of the traced file and NAME the relative
// one the program opens it by: strace matches a call that names a file by
// the name as given, and one on a descriptor by the absolute name of the
// file it is open on. The trace tells whether the failure was injected.
//
// The rules of the sweep. Every run of it must keep these:
//   1. A failed call on the program's file ends with exit status 1, and
//      standard output is a part of a normal run's from its start, then a
//      line end if that part does not end in one, then the one message that
//      the program gives for a failure of that call, and its line end:
//      nothing is shown that did not make the round trip. Which message is
//      the program's own table (Normal::messages): a failed open gives the
//      open message; a failed write, or the failed close of a file that it
//      wrote, the write message; a failed read the read message; wordio's
//      failed seek, which writes out what its stream holds, the write
//      message.
//   2. Failures that the program cannot see, and that can cost nothing:
//      - the failed close of a file opened only for reading, which no
//        program checks, by choice: a normal run;
//      - with libc++ alone, whose streams read through C's stdio (decided at
//        compile time): a failed read, or seek, after as many bytes as the
//        file holds have been read (the read that would find the end, or the
//        seek with which C's stdio closes a file it read) may leave a normal
//        run. With libstdc++ such a read ends as rule 1 says.
//   3. A failed write of standard output: exit status 1, and the file as a
//      normal run leaves it, or, if nothing at all was shown, as the
//      program's first step leaves it (Normal::first_file).
//   4. Any other failed call on standard output (where it stands): a normal
//      run.
//   5. The run after the last injected one is a normal run.
//   6. A call that the program must make (those in Normal::messages on its
//      file, those in Normal::output_calls on standard output) is failed at
//      least once: a sweep of it that injects nothing fails, and names the
//      call, since the library may have moved to another one (pread64 or
//      writev, say). Other kinds (ftruncate, say) may inject nothing.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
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
    std::string call;           // openat, read, write, lseek, close or ftruncate; empty: none
    std::string error;          // EIO, ENOSPC, ...
    int nth = 1;
};

// The words that run program under strace as options says; file is the
// traced file's absolute name, trace where the trace goes.
std::vector<std::string> strace_command(const Strace& options, const std::filesystem::path& file,
                                        const std::filesystem::path& trace,
                                        const std::filesystem::path& program);

// The bytes of each write in a trace, in order, as strace shows them
// (escaped, as in "Kalde\n", without the quotes).
std::vector<std::string> writes(const std::string& trace);

// One kind of call that a sweep fails.
struct Kind {
    std::string call;
    bool output; // standard output, not the program's file
    std::string error;
};

// Every kind of call that a sweep fails: each call on the file and on
// standard output with EIO, and a write with ENOSPC too.
std::vector<Kind> kinds();

// The test name of a kind, for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto kind_name = [](const auto& test) {
    return test.param.call + (test.param.output ? "_output_" : "_file_") + test.param.error;
};
void PrintTo(const Kind& k, std::ostream* os);

// A program's normal run, and what its failures must print.
struct Normal {
    std::string input;                     // standard input of every run
    std::filesystem::path file;            // the program's file
    std::string out;                       // standard output of a normal run
    std::string file_bytes;                // the file after a normal run
    std::optional<std::string> first_file; // the file after the first step, if
                                           // the program shows anything before
                                           // it writes the file
    // For each call that the program makes on its file, the message (without
    // its line end) that a failure of that call ends in.
    std::map<std::string, std::string> messages;
    // The calls that the program makes on standard output.
    std::vector<std::string> output_calls = {"write"};
};

// Runs the sweep of one kind and checks every run. Says how many failures it
// injected on standard output and as the test's property "injected".
void sweep(const std::filesystem::path& program, const Normal& normal, const Kind& kind);

} // namespace harness
