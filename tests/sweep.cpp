#include "sweep.hpp"

#include "harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <iostream>
#include <map>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace harness {

bool can_trace()
{
    if constexpr (windows) {
        return false;
    } else {
        return wrapper().empty();
    }
}

std::vector<std::string> strace_command(const Strace& options, const fs::path& file,
                                        const fs::path& trace, const fs::path& program)
{
    std::vector<std::string> words = {"strace", "-o", trace.string(), "-P", file.string()};
    if (!options.path.empty()) {
        words.insert(words.end(), {"-P", options.path.string()});
    }
    words.insert(words.end(), {"-e", "trace=openat,read,write,lseek,close,ftruncate"});
    if (!options.call.empty()) {
        words.insert(words.end(), {"-e", "inject=" + options.call + ":error=" + options.error +
                                             ":when=" + std::to_string(options.nth)});
    }
    words.push_back(program.string());
    return words;
}

std::vector<std::string> writes(const std::string& trace)
{
    std::vector<std::string> data;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t from = line.find(", \"");
        const std::size_t to = line.rfind("\", ");
        if (line.starts_with("write(") && from != std::string::npos && to > from) {
            data.push_back(line.substr(from + 3, to - from - 3));
        }
    }
    return data;
}

std::vector<Kind> kinds()
{
    std::vector<Kind> all;
    for (const bool output : {false, true}) {
        const std::initializer_list<Kind> on = {
            {"openat", output, "EIO"},   {"read", output, "EIO"},  {"write", output, "EIO"},
            {"write", output, "ENOSPC"}, {"lseek", output, "EIO"}, {"close", output, "EIO"},
            {"ftruncate", output, "EIO"}};
        all.insert(all.end(), on);
    }
    return all;
}

void PrintTo(const Kind& k, std::ostream* os)
{
    *os << k.call << (k.output ? " on standard output, " : " on the file, ") << k.error;
}

namespace {

// libc++'s file streams read through C's stdio, which takes a failed read
// after the data, or a failed seek as it closes a file it read, for the end
// of the file: the program never learns of it.
#ifdef _LIBCPP_VERSION
constexpr bool reads_through_stdio = true;
#else
constexpr bool reads_through_stdio = false;
#endif

// What the failed call of a trace could have cost the program.
enum class Cost {
    some,            // anything: rule 1 holds
    read_only_close, // the close of a descriptor opened only for reading
    after_all_data,  // a read or a seek on a descriptor whose reads had
                     // brought back as many bytes as the file holds
};

Cost cost(const std::string& trace, std::size_t size)
{
    std::map<std::string, std::string> opened; // descriptor: the call that opened it
    std::map<std::string, std::size_t> got;    // descriptor: the bytes read through it
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t paren = line.find('(');
        const std::size_t equals = line.rfind(" = ");
        if (paren == std::string::npos || equals == std::string::npos) {
            continue; // not a call: a signal, or the program's end
        }
        const std::string call = line.substr(0, paren);
        const std::string fd = line.substr(paren + 1, line.find_first_of(",)") - paren - 1);
        const std::string result = line.substr(equals + 3);
        if (line.ends_with("(INJECTED)")) {
            if (call == "close" && opened[fd].find("O_RDONLY") != std::string::npos) {
                return Cost::read_only_close;
            }
            if ((call == "read" || call == "lseek") && got[fd] >= size) {
                return Cost::after_all_data;
            }
            return Cost::some;
        }
        if (call == "openat") {
            opened[result] = line;
        } else if (call == "read" && std::isdigit(static_cast<unsigned char>(result[0])) != 0) {
            got[fd] += std::stoul(result);
        }
    }
    return Cost::some;
}

// Whether out is a part of a normal run's output from its start, then a line
// end if that part does not end in one, then message and its line end.
bool stopped_with(const std::string& out, const Normal& normal_run, const std::string& message)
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

// What a run of a sweep did against the rules; nothing if it kept them.
std::string broken_rule(const Result& r, const Normal& normal, const Kind& kind)
{
    const std::optional<std::string> file = r.file(normal.file);
    const bool as_normal = r.status == 0 && r.out == normal.out && file == normal.file_bytes;
    if (!r.err.empty()) {
        return "it wrote to standard error";
    }
    if (!r.injected) {
        return as_normal ? "" : "with no such call, the run is not a normal one";
    }
    if (kind.output && kind.call == "write") {
        if (r.status != 1) {
            return "a failed write of standard output did not end with status 1";
        }
        const bool whole = file == normal.file_bytes ||
                           (r.out.empty() && normal.first_file && file == normal.first_file);
        return whole ? "" : "a failed write of standard output left the file cut short";
    }
    if (kind.output) {
        return as_normal ? ""
                         : "a failed call on standard output that writes nothing changed the run";
    }
    switch (cost(r.trace, normal.file_bytes.size())) {
    case Cost::read_only_close:
        return as_normal ? "" : "a failed close of a file opened only for reading changed the run";
    case Cost::after_all_data:
        if (reads_through_stdio && as_normal) {
            return "";
        }
        break;
    case Cost::some:
        break;
    }
    const auto message = normal.messages.find(kind.call);
    if (message == normal.messages.end()) {
        return "a failed " + kind.call +
               " is not a normal run, and the program has no message for it";
    }
    if (r.status != 1) {
        return "a failed call on the file did not end with status 1";
    }
    return stopped_with(r.out, normal, message->second)
               ? ""
               : "standard output is not a part of a normal run's, then \"" + message->second +
                     "\" on a line of its own";
}

} // namespace

void sweep(const fs::path& program, const Normal& normal, const Kind& kind)
{
    if (!can_trace()) {
        GTEST_SKIP() << needs_strace;
    }
    const bool must_make = kind.output
                               ? std::find(normal.output_calls.begin(), normal.output_calls.end(),
                                           kind.call) != normal.output_calls.end()
                               : normal.messages.contains(kind.call);
    constexpr int most = 1000;
    for (int nth = 1; nth <= most; ++nth) {
        const Strace strace{kind.output ? "" : normal.file, kind.call, kind.error, nth};
        const Result r = run(program, {.input = normal.input, .strace = strace});
        if (r.status == 127 && r.trace.empty()) {
            ADD_FAILURE() << "strace could not be started: is it installed?";
            return;
        }
        EXPECT_EQ(broken_rule(r, normal, kind), "")
            << "call " << nth << ": status " << r.status << ", standard output \"" << r.out
            << "\", standard error \"" << r.err << "\", trace:\n"
            << r.trace;
        if (!r.injected) {
            if (nth == 1 && must_make) {
                ADD_FAILURE() << "no " << kind.call << " was failed: the program makes no "
                              << kind.call << " on "
                              << (kind.output ? "standard output" : "its file")
                              << " that strace sees (has the library moved to another call?)";
            }
            // What failed is also put on record, for the reader of a run.
            ::testing::Test::RecordProperty("injected", nth - 1);
            std::cout << nth - 1 << " failures injected\n";
            return;
        }
    }
    ADD_FAILURE() << "the program makes more than " << most << " such calls";
}

} // namespace harness
