// Runs a built program as a child process in a fresh scratch folder and
// captures what it did: its standard output bytes, its exit status and the
// folder, so that a test can read the files it left.
//
// Every difference between the platforms that the tests know of is stated
// here, once; those of tracing, which Linux alone has, in trace.hpp. Where a
// program makes a choice by platform itself (recordio's record file), this
// header repeats it and says so.
//
// Words: a "path" names a file; a "file" is the bytes it holds.
#pragma once

#include "trace.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace harness {

#ifdef _WIN32
inline constexpr bool windows = true;
#else
inline constexpr bool windows = false;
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

// libc++'s streams read standard input and the files through C's stdio,
// which takes a failed read after all the data, or the failed seek with which
// it closes a file it has read, for the end of the file: the program never
// learns of it (the sweep lets it pass). libstdc++ and MSVC's library read
// through the system's calls, and see it.
#ifdef _LIBCPP_VERSION
inline constexpr bool reads_through_stdio = true;
#else
inline constexpr bool reads_through_stdio = false;
#endif

// Why a case that needs a Unix device (/dev/full, /dev/null, /dev/zero,
// /dev/urandom), a closed or odd standard stream, or a limit on the address
// space does not run on Windows.
inline constexpr const char* needs_unix =
    "needs a Unix device (/dev/full, /dev/null, /dev/zero, /dev/urandom), a closed standard "
    "stream or setrlimit, which Windows does not have";

// The words of PROGRAM_WRAPPER, separated by ';' (a checker such as valgrind
// and its options), which every program is run after; empty if it is unset.
std::vector<std::string> wrapper();

// Whether the programs run under a checker that needs far more address space
// than they do (the sanitizers, or valgrind through PROGRAM_WRAPPER), so that
// a case that limits it would measure the checker; and why it is skipped.
bool under_checker();
inline constexpr const char* checker_needs_memory =
    "the sanitizers and valgrind need far more address space than the limit allows";

// Where recordio keeps its record: in the root of drive C on Windows (under
// Wine, the test prefix's drive_c), in the working directory elsewhere, as
// recordio/main.cpp chooses it. Like every path here, it is taken relative to
// the program's working directory, which an absolute path ignores.
inline constexpr const char* record_path = windows ? "C:\\demo3.txt" : "demo3.txt";
// Why a case of the record file in the root of drive C runs only on Windows.
inline constexpr const char* record_path_is_local =
    "only on Windows is the record file in the root of drive C";

// Why a case of where standard input is left does not run on Windows.
inline constexpr const char* input_position_unknown =
    "the position of a text input is not known exactly on Windows";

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
// program starts.
using Setup = std::function<void(const std::filesystem::path& dir)>;

// Setups for the usual surroundings of a program's file, at path.
Setup file_at(std::filesystem::path path, std::string file);             // a file
Setup directory_at(std::filesystem::path path);                          // a directory
Setup link_at(std::filesystem::path path, std::filesystem::path target); // a symbolic link

// A FIFO in the place of a program's file, with the test on its other end:
// it takes all that the program writes into the file, until the program
// closes it, and gives back reply when the program opens the file again. So
// the file gives back other bytes than were written into it. Unix only.
class OtherEnd {
  public:
    explicit OtherEnd(std::string reply);
    OtherEnd(const OtherEnd&) = delete;
    OtherEnd& operator=(const OtherEnd&) = delete;
    OtherEnd(OtherEnd&&) = delete;
    OtherEnd& operator=(OtherEnd&&) = delete;
    ~OtherEnd();

    // The setup that makes the FIFO at path and starts the other end.
    Setup at(std::filesystem::path path);
    // Once the program has ended: waits for the other end and returns what
    // the program wrote.
    std::string finish();
    // After finish: how many bytes of the reply went into the FIFO before
    // the program closed it (what it read, and what the FIFO holds).
    [[nodiscard]] std::size_t sent() const
    {
        return sent_;
    }

  private:
    std::string reply_;
    std::string taken_;
    std::size_t sent_ = 0;
    std::filesystem::path fifo_;
    std::thread thread_;
    std::atomic<bool> done_ = false;
};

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
    // The case needs what Windows lacks (a Unix device, a closed or odd
    // standard stream, setrlimit, a FIFO): skipped there, for the reason
    // needs_unix gives.
    bool unix_only = false;
};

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

// One row of a program's table of cases: what the program is given, and all
// that it must show.
struct Case {
    const char* name; // the test's name
    Options options;
    std::string out;                 // standard output, byte for byte
    int status = 0;                  // exit status
    std::optional<std::string> file; // the program's file afterwards; nothing: no such file
};

// Prints a case as its name, in GoogleTest's messages.
void PrintTo(const Case& c, std::ostream* os);

// The test name of a case, for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto case_name = [](const auto& test) { return std::string(test.param.name); };

// Runs program as the case says and checks its standard output, that its
// standard error stays empty, its exit status and the file at path.
void check(const std::filesystem::path& program, const Case& c, const std::filesystem::path& path);

// A file that gives back reply, whatever was written into it, and what the
// program must then print: a row of a table of such files. Unix only.
struct Reply {
    const char* name;  // the test's name
    std::string reply; // what the file gives back
    std::string out;   // standard output; the exit status is 1
};
void PrintTo(const Reply& r, std::ostream* os);

// Runs program with an OtherEnd in the place of its file at path, and checks
// that the program wrote written into it, and then failed as the row says,
// with nothing on standard error.
void check(const std::filesystem::path& program, const Reply& r, const std::filesystem::path& path,
           const std::string& written);

// Runs program once, to the end, in a fresh scratch folder named after the
// current test. The folder stays until the test's next run, for a look.
Result run(const std::filesystem::path& program, const Options& options = {});

// A program whose standard input is a pipe that the test writes as it goes.
class Session {
  public:
    explicit Session(const std::filesystem::path& program);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Session(Session&&) = delete;
    Session& operator=(Session&&) = delete;
    ~Session();

    // Waits until standard output holds exactly expected so far.
    [[nodiscard]] bool wait_for_output(std::string_view expected,
                                       std::chrono::milliseconds timeout);
    // Writes bytes to the program's standard input.
    void send(std::string_view bytes);
    // Ends standard input, waits for the program and returns what it did.
    Result finish();

    struct Child; // the running process, as the platform knows it

  private:
    std::unique_ptr<Child> child_;
    std::filesystem::path base_; // the scratch folder
    bool finished_ = false;
};

// The file at path; nothing if there is no regular file there.
std::optional<std::string> read_file(const std::filesystem::path& path);
// Writes file at path, replacing what is there.
void write_file(const std::filesystem::path& path, std::string_view file);

} // namespace harness
