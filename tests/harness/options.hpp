// What a run of a program is given (Options: its standard streams, what its
// folder holds first) and what it gives back (Result).
//
// Words: a "path" names a file; a "file" is the bytes it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// What a run needs that not every platform has: a setup says what it needs,
// a test what more it needs, in its Options; cannot_run says, from these and
// from the standard streams a run asks for, why a run cannot be made here.
enum Need : unsigned {
    unix_file = 1U << 0,       // a link to a Unix device, or a FIFO, in the place of a file
    mount = 1U << 1,           // a small file system of its own, mounted: root, on Linux
    binding_mode = 1U << 2,    // a file's mode that binds the program: not root's, on Linux
    share_modes = 1U << 3,     // a file another process holds open with a share mode: Windows'
    case_sensitive = 1U << 4,  // names that differ in case name other files
    failing_close = 1U << 5,   // a failed close of a file that reaches the program
    input_position = 1U << 6,  // where the program left its standard input, known exactly
    root_of_drive_c = 1U << 7, // the record file in the root of drive C, as on Windows
    trace = 1U << 8,           // strace: Linux, and no PROGRAM_WRAPPER
    address_limit = 1U << 9,   // a limit on the program's address space: Linux, unchecked
    shell = 1U << 10,          // a POSIX shell around the program
    held_by_name = 1U << 13,   // strace holding a call that names the file: Linux programs
    // Asked for with Options::in and Options::out, not named by a test:
    directory_input = 1U << 11, // a directory as standard input
    failing_output = 1U << 12,  // standard output that refuses every write (/dev/full)
};

// Where a run is: the program's working directory, its standard output,
// and a file of a prefix's own, whose bytes come back as Result::record.
struct Places {
    std::filesystem::path work, out, record;
};

// Words put before a program's command, before PROGRAM_WRAPPER's and Wine's:
// a tool that runs the program (strace, prlimit, a shell), made from where
// the run is; with what the tool needs.
struct Prefix {
    using Words = std::function<std::vector<std::string>(const Places& at)>;
    Words words;
    unsigned needs = 0;
};

// Prepares the scratch folder (the program's working directory) before the
// program starts, and says what of the above it needs.
struct Setup {
    using Make = std::function<void(const std::filesystem::path& dir)>;
    Setup() = default;
    explicit Setup(Make make_it, unsigned needs_here = 0)
        : make(std::move(make_it)), needs(needs_here)
    {
    }
    Make make;
    unsigned needs = 0;
    // Undoes what make left (a holder running, a file made read-only) once
    // the program has ended, or make or the run threw: before the check.
    std::function<void()> after;
};

// Setups for the usual surroundings of a program's file, at path.
Setup file_at(std::filesystem::path path, std::string file); // a file
Setup directory_at(std::filesystem::path path);              // a directory
// A symbolic link, to a Unix device: /dev/full, /dev/null, /dev/zero...
Setup link_at(std::filesystem::path path, std::filesystem::path target);
// A file on a file system that is full: every write to it fails (a link to
// it, on a small tmpfs that the test process mounts once and fills).
Setup full_file_system_at(std::filesystem::path path);
// A file holding file, whose mode lets nobody write it.
Setup read_only_file_at(std::filesystem::path path, std::string file);
// A file that another Windows process holds open until the program has
// ended: held_file_at, in runner.hpp, which starts it.

struct Options {
    std::string input;
    In in = In::file;
    Out out = Out::captured;
    Setup setup;
    // A tool the program is run under, if any.
    std::optional<Prefix> prefix;
    // The program's working directory, if not the scratch folder's own.
    std::filesystem::path directory;
    // What more the run needs (Need), beyond what its setup needs.
    unsigned needs = 0;
};

// The one rule for where a run can be made, from what its options ask and
// need: why it cannot be made here, and what would run it, or nothing if it
// can. Its table, in options.cpp, gives each thing a platform may lack: the
// one statement of what each platform can do. run() refuses such a run; a
// test skips it first with SKIP_WHERE_IT_CANNOT_RUN (runner.hpp), through
// skip(), which prints the reason.
std::optional<std::string> cannot_run(const Options& options);

struct Result {
    std::string out;           // standard output, byte for byte
    std::string err;           // standard error, byte for byte
    int status = -1;           // exit status; 128 + N for a signal N
    std::filesystem::path dir; // the working directory the program ran in
    std::string record;        // what the prefix's tool wrote into its own file

    // The file at path, relative to dir (or absolute); nothing if there is
    // no regular file there.
    [[nodiscard]] std::optional<std::string> file(const std::filesystem::path& path) const;
};

// The file at path; nothing if there is no regular file there.
std::optional<std::string> read_file(const std::filesystem::path& path);
// Writes file at path, replacing what is there.
void write_file(const std::filesystem::path& path, std::string_view file);

} // namespace harness
