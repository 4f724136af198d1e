// Runs a built program as a child process in a fresh scratch folder and
// captures what it did: its standard output bytes, its exit status and the
// folder, so that a test can read the files it left.
//
// Every difference between the platforms that the tests know of is stated
// here, once.
#pragma once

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
inline constexpr bool ends_text(char c)
{
    return windows && c == '\x1A';
}

// Why a case that needs a Unix device (/dev/full, /dev/null, /dev/zero,
// /dev/urandom), a closed or odd standard stream, or a limit on the address
// space does not run on Windows.
inline constexpr const char* unix_only =
    "needs a Unix device (/dev/full, /dev/null, /dev/zero, /dev/urandom), a closed standard "
    "stream or setrlimit, which Windows does not have";

// Whether the programs run under a checker that needs far more address space
// than they do (the sanitizers, or valgrind through PROGRAM_WRAPPER), so that
// a case that limits it would measure the checker; and why it is skipped.
bool checked();
inline constexpr const char* checker_needs_memory =
    "the sanitizers and valgrind need far more address space than the limit allows";

// Where recordio keeps its record: in the root of drive C on Windows (under
// Wine, the test prefix's drive_c), in the working directory elsewhere. Like
// every file name here, it is taken relative to the program's working
// directory, which an absolute path ignores.
inline constexpr const char* record_file = windows ? "C:\\demo3.txt" : "demo3.txt";

// What the program's standard input is.
enum class In {
    bytes,     // a file holding Options::input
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

// Setups for the usual surroundings of a file called name.
Setup file_at(std::filesystem::path name, std::string bytes);            // a file holding bytes
Setup directory_at(std::filesystem::path name);                          // a directory
Setup link_at(std::filesystem::path name, std::filesystem::path target); // a symbolic link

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

    // The setup that makes the FIFO called name and starts the other end.
    Setup at(std::filesystem::path name);
    // Once the program has ended: waits for the other end and returns what
    // the program wrote.
    std::string finish();

  private:
    std::string reply_;
    std::string taken_;
    std::filesystem::path fifo_;
    std::thread thread_;
    std::atomic<bool> done_ = false;
};

// One system call of the program made to fail, on Linux, through strace's
// fault injection: the nth call of one kind on one file.
struct Fault {
    std::string call;           // openat, read, write, lseek, close or ftruncate
    std::filesystem::path path; // the program's file, relative to its working
                                // directory; empty: the file that is its standard output
    std::string error;          // EIO, ENOSPC, ...
    int nth = 1;
};

// Why a case that fails a call of the program does not run on Windows or
// under PROGRAM_WRAPPER.
inline constexpr const char* needs_strace =
    "fails calls through strace, which needs Linux and cannot trace a program under valgrind";

struct Options {
    std::string input;
    In in = In::bytes;
    Out out = Out::captured;
    Setup setup;
    // The most address space the program may take, in bytes; 0: no limit of
    // the test's own. Unix only.
    std::size_t address_space = 0;
    // A call to fail, if any. Linux only.
    std::optional<Fault> fault;
    // The program's working directory, if not the scratch folder's own.
    std::filesystem::path directory;
};

struct Result {
    std::string out;           // standard output, byte for byte
    std::string err;           // standard error, byte for byte
    int status = -1;           // exit status; 128 + N for a signal N
    std::filesystem::path dir; // the working directory the program ran in
    std::string trace;         // with a fault: strace's trace of the calls on its file
    bool injected = false;     // with a fault: the call was made, and failed
    // Where the program left its standard input, a file, in bytes from its
    // start: how far it read. Unix only; nothing elsewhere.
    std::optional<std::int64_t> input_offset;

    // The bytes of a file, relative to dir (or absolute); nothing if there
    // is no regular file by that name.
    [[nodiscard]] std::optional<std::string> file(const std::filesystem::path& name) const;
};

// One row of a program's table of cases: what the program is given, and all
// that it must show.
struct Case {
    const char* name; // the test's name
    Options options;
    std::string out;                 // standard output, byte for byte
    int status;                      // exit status
    std::optional<std::string> file; // the program's file afterwards; nothing: no such file
    bool unix_only = false;          // skipped on Windows, for the reason unix_only gives
};

// Prints a case as its name, in GoogleTest's messages.
void PrintTo(const Case& c, std::ostream* os);

// The test name of a case, for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto case_name = [](const auto& test) { return std::string(test.param.name); };

// Runs program as the case says and checks its standard output, that its
// standard error stays empty, its exit status and the file called file.
void check(const std::filesystem::path& program, const Case& c, const std::filesystem::path& file);

// A sweep of failed calls: every call of one kind on a program's file, or on
// its standard output, failed in turn, the first, the second and so on, until
// the program makes no such call. Each failure must show:
//   - on the file: exit status 1, and standard output a part of a normal
//     run's from its start, then one of the program's messages and a line
//     end: nothing that did not make the round trip. The one exception is
//     a failure that can cost nothing, once the data has come back whole:
//     the close of a file opened only for reading, or a read or a seek after
//     as many bytes as the file holds have been read (the read that would
//     find the end, or the seek with which C's stdio closes a file it read).
//     That run may also be a normal one;
//   - writing standard output: exit status 1, and the file as a normal run
//     leaves it; or, if nothing at all was shown, as the program's first
//     step leaves it;
//   - any other call on standard output (where it stands): a normal run.
// The run after the last injected one is a normal run.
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

// A program's normal run, and what its failures may print.
struct Normal {
    std::string input;                     // standard input of every run
    std::filesystem::path file;            // the program's file
    std::string out;                       // standard output of a normal run
    std::string file_bytes;                // the file after a normal run
    std::optional<std::string> first_file; // the file after the first step, if
                                           // the program shows anything before
                                           // it writes the file
    std::vector<std::string> messages;     // without their line ends
};

// Runs the sweep of one kind and checks every run. Says how many failures it
// injected on standard output and as the test's property "injected".
void sweep(const std::filesystem::path& program, const Normal& normal, const Kind& kind);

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

// The bytes of a file; nothing if there is no regular file at path.
std::optional<std::string> read_file(const std::filesystem::path& path);
// Writes bytes to a file, replacing it.
void write_file(const std::filesystem::path& path, std::string_view bytes);

} // namespace harness
