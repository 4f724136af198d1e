#include "faults/sweep.hpp"

#include "faults/trace.hpp"
#include "harness/platform.hpp"
#include "harness/runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace harness {

std::vector<CallToFail> calls_to_fail()
{
    // The calls that a program can make on its file, each for its reason.
    // A sweep of a call the program does not make here is skipped, saying
    // so. Under Wine the server process, not the program's, opens the file
    // and empties it (openat, ftruncate): a failure of those cannot be made
    // in the program's process, and the surroundings (a directory, a
    // read-only file, a file held open, a full file system) make the opens
    // fail there instead.
    const std::string_view on_file[] = {
        "openat",     // every open: creating, emptying, opening again
        "read",       // every read of the file, the one that meets its end too
        "pread64",    // under Wine, a read at an offset
        "write",      // every write, whenever the stream's buffer goes out
        "lseek",      // wordio's seek back, linesio's tellp, and a library's own (libc++'s as
                      // it closes a file it read)
        "_llseek",    // the same, in the 32-bit process Wine runs a program in
        "newfstatat", // the size that linesio and wordio check, read by the file's name
        "close",      // every close, the one that writes out what is left too
        "ftruncate",  // made by none today: so that the day a library starts
                      // making it (to empty a file it opened), the sweep runs
    };
    // Standard output a program finds open, and only writes.
    const std::string_view on_output[] = {"write"};
    std::vector<CallToFail> all;
    const auto add = [&all](std::string_view call, bool output) {
        all.push_back({.call = std::string(call), .output = output, .error = "EIO"});
        if (call == "write") {
            all.push_back({.call = std::string(call), .output = output, .error = "ENOSPC"});
        }
    };
    for (const std::string_view call : on_file) {
        add(call, false);
    }
    for (const std::string_view call : on_output) {
        add(call, true);
    }
    return all;
}

void PrintTo(const CallToFail& c, std::ostream* os)
{
    *os << c.call << (c.output ? " on standard output, " : " on the file, ") << c.error;
}

namespace {

// What a trace tells of the descriptor of its failed call.
struct Failure {
    bool read_only = false;      // the descriptor was opened only for reading
    bool after_all_data = false; // its reads had brought back as many bytes as the file holds
    bool of_descriptor = false;  // a newfstatat of the descriptor, not of the file's name
};

Failure failure_in(const std::string& trace, std::size_t file_size)
{
    std::map<std::string, std::string> opened; // descriptor: the call that opened it
    std::map<std::string, std::size_t> got;    // descriptor: the bytes read through it
    std::istringstream lines(trace);
    for (std::string entry_line; std::getline(lines, entry_line);) {
        const std::string entry(call_of(entry_line));
        const std::size_t paren = entry.find('(');
        const std::size_t equals = entry.rfind(" = ");
        if (paren == std::string::npos || equals == std::string::npos) {
            continue; // not a call: a signal, or the program's end
        }
        const std::string call = entry.substr(0, paren);
        const std::string fd = entry.substr(paren + 1, entry.find_first_of(",)") - paren - 1);
        const std::string result = entry.substr(equals + 3);
        if (entry.ends_with("(INJECTED)")) {
            return {.read_only = opened[fd].find("O_RDONLY") != std::string::npos,
                    .after_all_data = got[fd] >= file_size,
                    .of_descriptor = entry.find("AT_EMPTY_PATH") != std::string::npos};
        }
        if (call == "openat") {
            opened[result] = entry;
        } else if (call == "read" && std::isdigit(static_cast<unsigned char>(result[0])) != 0) {
            got[fd] += std::stoul(result);
        }
    }
    return {};
}

// The failures that may stay invisible, and why nothing is lost when they do.
struct MayStayInvisible {
    const char* failure;
    const char* reason;
    bool (*is)(const Failure& failure, const CallToFail& call);
};

const MayStayInvisible may_stay_invisible[] = {
    {"the close of a file opened only for reading",
     "all that was read has been checked; no program checks such a close, by choice",
     [](const Failure& f, const CallToFail& c) {
         return !c.output && c.call == "close" && f.read_only;
     }},
    {"with libc++, a read or a seek on the file after all its data",
     "libc++'s underflow takes a failed fread for the end of the file, and the data is whole "
     "and checked",
     [](const Failure& f, const CallToFail& c) {
         return reads_through_stdio && !c.output && (c.call == "read" || c.call == "lseek") &&
                f.after_all_data;
     }},
    {"with libc++, the size of a file that C's stdio reads as it starts to use it",
     "C's stdio asks for it through the descriptor to size its buffer, and takes a buffer of "
     "its own size when that fails; the programs' size checks read it by the file's name",
     [](const Failure& f, const CallToFail& c) {
         return reads_through_stdio && !c.output && c.call == "newfstatat" && f.of_descriptor;
     }},
    {"under Wine, a read of the file after all its data",
     "msvcrt, after a read that gave part of its buffer, asks for the rest; a failure of that "
     "is not reported, the read after it finds the end, and the data is whole and checked",
     [](const Failure& f, const CallToFail& c) {
         return under_wine && !c.output && c.call == "read" && f.after_all_data;
     }},
    {"under Wine, a close of the file",
     "Wine ends a handle in its server, and does not report its own close of the descriptor; "
     "every byte has gone out in a write before it",
     [](const Failure& /*f*/, const CallToFail& c) {
         return under_wine && !c.output && c.call == "close";
     }},
    {"under Wine, a pread64 of the file",
     "Wine reads the start of a file as it first uses it, and goes on without it when that "
     "fails; the program's own reads come after it, as reads",
     [](const Failure& /*f*/, const CallToFail& c) {
         return under_wine && !c.output && c.call == "pread64";
     }},
};

// Whether out is a part of a normal run's output from its start, then a line
// end if that part does not end in one, then message and its line end.
bool stopped_with(const std::string& out, const Program& normal_run, const std::string& message)
{
    const std::string& normal = normal_run.out;
    const std::string ending = message + std::string(eol);
    if (!out.ends_with(ending)) {
        return false;
    }
    std::string_view part(out.data(), out.size() - ending.size());
    if (part.empty() || normal.starts_with(part)) {
        return part.empty() || part.ends_with(eol);
    }
    // The line end that the program put before its message.
    if (!part.ends_with(eol)) {
        return false;
    }
    part.remove_suffix(eol.size());
    return !part.empty() && !part.ends_with(eol) && normal.starts_with(part);
}

// How a run that is not a normal one falls short of reporting its failure;
// nothing if it reports it.
std::optional<std::string> unreported(const Result& r, const Program& normal,
                                      const CallToFail& call)
{
    if (r.status != 1) {
        return "the failure did not end with status 1";
    }
    if (call.output) {
        const std::optional<std::string> file = r.file(normal.path);
        const bool whole = file == normal.file ||
                           (r.out.empty() && normal.first_file && file == normal.first_file);
        if (!whole) {
            return "a failed call on standard output left the file cut short";
        }
        return std::nullopt;
    }
    const std::map<std::string, std::string> messages = normal.message_of_call();
    const auto message = messages.find(call.call);
    if (message == messages.end()) {
        return "a failed " + call.call + " changed the run, and the program has no message for it";
    }
    if (!stopped_with(r.out, normal, message->second)) {
        return "standard output is not a part of a normal run's, then \"" + message->second +
               "\" on a line of its own";
    }
    return std::nullopt;
}

// What a run of a sweep did against the rule; nothing if it kept it.
std::optional<std::string> broken_rule(const Result& r, const Program& normal,
                                       const CallToFail& call)
{
    if (!r.err.empty()) {
        return "it wrote to standard error";
    }
    const bool normal_run =
        r.status == 0 && r.out == normal.out && r.file(normal.path) == normal.file;
    if (!injected(r)) {
        if (normal_run) {
            return std::nullopt;
        }
        return "with no call failed, the run is not a normal one";
    }
    if (!normal_run) {
        return unreported(r, normal, call);
    }
    const Failure failure = failure_in(r.record, normal.file.size());
    const MayStayInvisible* const unseen =
        std::find_if(std::begin(may_stay_invisible), std::end(may_stay_invisible),
                     [&](const MayStayInvisible& may) { return may.is(failure, call); });
    if (unseen == std::end(may_stay_invisible)) {
        return "the failure passed unseen, and it is none of those that may";
    }
    std::cout << "passed unseen, as " << unseen->failure << " may: " << unseen->reason << "\n";
    return std::nullopt;
}

} // namespace

void sweep(const Program& program, const CallToFail& call)
{
    SKIP_WHERE_IT_CANNOT_RUN(Options{.prefix = traced({})});
    // Every program writes to standard output.
    const bool must_make = call.output || program.message_of_call().contains(call.call);
    constexpr int most = 1000;
    for (int nth = 1; nth <= most; ++nth) {
        const Strace strace{.path = call.output ? "" : program.path,
                            .call = call.call,
                            .error = call.error,
                            .nth = nth};
        const Result r =
            run_traced(program.executable, {.input = program.input, .prefix = traced(strace)});
        if (r.status == 127 && r.record.empty()) {
            ADD_FAILURE() << "strace could not be started: is it installed?";
            return;
        }
        const std::optional<std::string> broken = broken_rule(r, program, call);
        EXPECT_FALSE(broken) << "call " << nth << ": " << broken.value_or("") << "; status "
                             << r.status << ", standard output \"" << r.out
                             << "\", standard error \"" << r.err << "\", trace:\n"
                             << r.record;
        if (injected(r)) {
            continue;
        }
        // What failed is also put on record, for the reader of a run.
        ::testing::Test::RecordProperty("injected", nth - 1);
        std::cout << nth - 1 << " failures injected\n";
        if (nth == 1) {
            const std::string where = call.output ? "standard output" : program.path.string();
            if (must_make) {
                ADD_FAILURE() << "no " << call.call << " was failed: the program makes no "
                              << call.call << " on " << where
                              << " that strace sees (has the library moved to another call?)";
            } else if (!::testing::Test::HasFailure()) {
                skip("a call this build's programs do not make in their own process, swept in "
                     "case a library starts to (runs where a library makes it)",
                     program.executable.stem().string() + " makes no " + call.call + " on " +
                         where);
            }
        }
        return;
    }
    ADD_FAILURE() << "the program makes more than " << most << " such calls";
}

std::vector<Fault> faults(const Program& program)
{
    const std::vector<CallToFail> calls = calls_to_fail();
    std::vector<Fault> all(calls.size());
    std::transform(calls.begin(), calls.end(), all.begin(), [&program](const CallToFail& call) {
        return Fault{.program = &program, .call = call};
    });
    return all;
}

void PrintTo(const Fault& f, std::ostream* os)
{
    *os << f.program->name << ": ";
    PrintTo(f.call, os);
}

// The one suite of the sweep, over programs and calls: each program's test
// file instantiates it with faults(its program). It stands here, beside
// faults(), so that every test executable that calls faults() links it.
TEST_P(Faults, NothingPassesAsSuccess)
{
    sweep(*GetParam().program, GetParam().call);
}

} // namespace harness
