// The sweep: every system call of one kind that a program makes on its file,
// or on its standard output, made to fail in turn through strace (trace.hpp):
// the first, then the second and so on, until the program makes no more of
// them. On Linux, and on the Windows programs under Wine, where it fails the
// calls Wine makes in the program's process.
//
// The rule every failed call must keep: it is either invisible (the run is a
// normal one) or reported. Reported means exit status 1 and nothing shown
// that did not make the round trip: for a call on the file, a part of a
// normal run's standard output from its start, then that call's message
// (Program::message_of_call(), programs.hpp) on a line of its own; for a write of standard
// output, where nothing more can be shown, the file as a normal run leaves
// it (or as the first step leaves it, if nothing at all was shown).
//
// Only these failures may stay invisible, each for the reason sweep.cpp's
// table gives beside it:
//   - the close of a file opened only for reading;
//   - with libc++ alone, a read or a seek on the file after all its data,
//     and the size that C's stdio reads of a file it starts to use;
//   - under Wine, a read after all the data, any close, and Wine's own
//     pread64 of a file it starts to use.
//
// A sweep of a call that the program must make (a call on the file that
// Program::message_of_call() names, a write of standard output) fails if the
// program makes no such call, since the library may have moved to another
// one (writev, say); a sweep of a call on the file that the
// program does not make today is skipped, saying so.
#pragma once

#include "harness/programs.hpp"

#include <gtest/gtest.h>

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

void PrintTo(const CallToFail& c, std::ostream* os);

// Runs the sweep of one call on program's file or its standard output, and
// checks every run against program's normal run and messages. Says how many
// failures it injected on standard output and as the test's property
// "injected".
void sweep(const Program& program, const CallToFail& call);

// A call of calls_to_fail() failed in a program: the parameter of the one
// suite of the sweep, Sweep/Faults.NothingPassesAsSuccess/PROGRAM_CALL.
struct Fault {
    const Program* program;
    CallToFail call;
};
std::vector<Fault> faults(const Program& program);
void PrintTo(const Fault& f, std::ostream* os);
inline constexpr auto fault_name = [](const auto& test) {
    return std::string(test.param.program->name) + "_" + test.param.call.call +
           (test.param.call.output ? "_output_" : "_file_") + test.param.call.error;
};
class Faults : public ::testing::TestWithParam<Fault> {};

} // namespace harness
