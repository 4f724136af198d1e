// One run of a learner's program, bounded in time and in what it writes:
// the part that each platform does its own way (process_posix.cpp,
// process_windows.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace runner {

struct Limits {
    int seconds = 10;                    // a run's time
    std::uintmax_t printed = 8U << 20U;  // standard output, and standard error
    std::uintmax_t written = 32U << 20U; // the files in the working folder, in all
};

enum class Stop { none, time, printed, written };

struct Ended {
    bool started = true;    // false: the program could not be started
    bool signalled = false; // POSIX: ended by a signal
    int code = 0;           // its exit status, or the signal's number
    Stop stop = Stop::none; // what the runner stopped it for
    std::string why;        // when it could not be started: the system's words
};

// Runs words (the program, then its arguments) in work, with standard input
// read from in and standard output and error written to out and err. Its
// process group (POSIX) or job (Windows) is ended when it ends, or stopped.
Ended run(const std::vector<std::string>& words, const std::filesystem::path& work,
          const std::filesystem::path& in, const std::filesystem::path& out,
          const std::filesystem::path& err, const Limits& limits);

// Whether the runner runs as root, whom no file's mode binds.
bool is_root();

} // namespace runner
