// A program started as a child process, and waited for: the runner's part
// that each platform does its own way, in process_posix.cpp and
// process_windows.cpp. Only the runner (runner.cpp) uses it.
#pragma once

#include "harness/options.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

// The scratch folder of one run: the program's working directory, with its
// standard streams and the trace kept beside it.
struct Scratch {
    std::filesystem::path work, in, out, err, record;
};

class Process {
  public:
    // Starts program, with arguments, in s.work as options say. Standard
    // input is the file s.in, or, when piped, a pipe that send writes.
    Process(const std::filesystem::path& program, const Scratch& s, const Options& options,
            bool piped, const std::vector<std::string>& arguments = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&&) = delete;
    Process& operator=(Process&&) = delete;
    // Waits for the program, if nobody has.
    ~Process();

    // Writes bytes to the program's standard input, a pipe.
    void send(std::string_view bytes);
    // Ends standard input, waits for the program and returns its exit status
    // (128 + N for a signal N).
    int wait();

    struct Handles; // the running process, as the platform knows it

  private:
    std::unique_ptr<Handles> handles_;
};

} // namespace harness
