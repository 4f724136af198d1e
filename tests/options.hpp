// What a run of a program is given (Options: its standard streams, what its
// folder holds first) and what it gives back (Result).
//
// Words: a "path" names a file; a "file" is the bytes it holds.
#pragma once

#include "trace.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace harness {

// What the program's standard input is.
enum class In {
    file,      // a file holding Options::input
    closed,    // no descriptor at all
    directory, // a directory, which cannot be read
};

// What the program's standard output is.
enum class Out {
    captured, // a file, read back into Result::out
    closed,   // no descriptor at all
    full,     // /dev/full: every write fails
};

// Prepares the scratch folder (the program's working directory) before the
// program starts, and says whether what it makes is Unix's alone (a link
// to a Unix device, a FIFO).
struct Setup {
    using Make = std::function<void(const std::filesystem::path& dir)>;
    Setup() = default;
    explicit Setup(Make make_it, bool unix_only_here = false)
        : make(std::move(make_it)), unix_only(unix_only_here)
    {
    }
    Make make;
    bool unix_only = false;
};

// Setups for the usual surroundings of a program's file, at path.
Setup file_at(std::filesystem::path path, std::string file); // a file
Setup directory_at(std::filesystem::path path);              // a directory
// A symbolic link, to a Unix device: /dev/full, /dev/null, /dev/zero...
Setup link_at(std::filesystem::path path, std::filesystem::path target);

struct Options {
    std::string input;
    In in = In::file;
    Out out = Out::captured;
    Setup setup;
    // The most address space the program may take, in bytes; 0: no limit of
    // the test's own. Unix only.
    std::size_t address_space = 0;
    // The program run under strace, its calls on one file traced and maybe
    // one failed. Linux only.
    std::optional<Strace> strace;
    // The program's working directory, if not the scratch folder's own.
    std::filesystem::path directory;
};

// The one rule for where a run can be made, from what its options ask: why
// it cannot be made here, or nothing if it can. On Windows: a standard
// stream closed or odd, a limit on the address space, a setup that makes
// what Windows lacks (needs_unix). Where strace cannot run: a trace
// (needs_strace). Under a checker: a limit on the address space, which would
// measure the checker (checker_needs_memory). run() refuses such a run; a
// test skips it first with SKIP_WHERE_IT_CANNOT_RUN (runner.hpp).
std::optional<std::string> cannot_run(const Options& options);

struct Result {
    std::string out;           // standard output, byte for byte
    std::string err;           // standard error, byte for byte
    int status = -1;           // exit status; 128 + N for a signal N
    std::filesystem::path dir; // the working directory the program ran in
    std::string trace;         // under strace: the trace of the calls on the file
    bool injected = false;     // under strace: the call to fail was made, and failed
    // Where the program left its standard input, a file, in bytes from its
    // start: how far it read. Unix only; nothing elsewhere.
    std::optional<std::int64_t> input_offset;

    // The file at path, relative to dir (or absolute); nothing if there is
    // no regular file there.
    [[nodiscard]] std::optional<std::string> file(const std::filesystem::path& path) const;
};

// The file at path; nothing if there is no regular file there.
std::optional<std::string> read_file(const std::filesystem::path& path);
// Writes file at path, replacing what is there.
void write_file(const std::filesystem::path& path, std::string_view file);

} // namespace harness
