// The sweep: every system call of one kind that a program makes on its file,
// or on its standard output, made to fail in turn through strace (trace.hpp):
// the first, then the second and so on, until the program makes no more of
// them. Linux only.
//
// The rule every failed call must keep: it is either invisible (the run is a
// normal one) or reported. Reported means exit status 1 and nothing shown
// that did not make the round trip: for a call on the file, a part of a
// normal run's standard output from its start, then that call's message
// (NormalRun::messages) on a line of its own; for a write of standard
// output, where nothing more can be shown, the file as a normal run leaves
// it (or as the first step leaves it, if nothing at all was shown).
//
// Only these failures may stay invisible, each for the reason sweep.cpp's
// table gives beside it:
//   - the close of a file opened only for reading;
//   - with libc++ alone, a read or a seek on the file after all its data.
//
// A sweep of a call that the program must make (a call on the file that
// NormalRun::messages names, a write of standard output) fails if the
// program makes no such call, since the library may have moved to another
// one (pread64 or writev, say); a sweep of a call on the file that the
// program does not make today is skipped, saying so.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace harness {

// A call that a sweep fails: on the program's file or on standard output,
// with an error.
struct CallToFail {
    std::string call;
    bool output; // standard output, not the program's file
    std::string error;
};

// Every call that a sweep fails: each call that a program can make on its
// file, and each that it can make on standard output, with EIO, and a write
// with ENOSPC too.
std::vector<CallToFail> calls_to_fail();

// The test name of a call to fail, for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto call_name = [](const auto& test) {
    return test.param.call + (test.param.output ? "_output_" : "_file_") + test.param.error;
};
void PrintTo(const CallToFail& c, std::ostream* os);

// A program's run with no call failed, and what its failures must print.
struct NormalRun {
    std::string input;                     // standard input of every run
    std::filesystem::path path;            // the program's file
    std::string out;                       // standard output
    std::string file;                      // the program's file afterwards
    std::optional<std::string> first_file; // the file after the first step, if
                                           // the program shows anything before
                                           // it writes the file
    // For each call that the program makes on its file, the message (without
    // its line end) that a failure of that call ends in.
    std::map<std::string, std::string> messages;
};

// Runs the sweep of one call and checks every run. Says how many failures it
// injected on standard output and as the test's property "injected".
void sweep(const std::filesystem::path& program, const NormalRun& normal, const CallToFail& call);

} // namespace harness
