#include "harness/process.hpp"

#include "harness/platform.hpp"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace harness {

struct Process::Handles {
    pid_t pid = -1;
    int input = -1; // the write end of standard input's pipe
};

namespace {

// The command that runs a program: the words of the run's prefix; then of
// PROGRAM_WRAPPER, when that is set; then Wine's, for a Windows program; then
// the program and its arguments. (The rule, cannot_run, refuses a prefix
// that a checker would spoil: strace, a limit on the address space.)
std::vector<std::string> command_for(const fs::path& program, const Scratch& s,
                                     const Options& options,
                                     const std::vector<std::string>& arguments)
{
    std::vector<std::string> words;
    if (options.prefix) {
        words = options.prefix->words({.work = s.work, .out = s.out, .record = s.record});
    }
    for (const std::vector<std::string>& more : {wrapper(), emulator()}) {
        words.insert(words.end(), more.begin(), more.end());
    }
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

int open_or_throw(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    }
    return fd;
}

void close_input(Process::Handles& h)
{
    if (h.input >= 0) {
        ::close(h.input);
        h.input = -1;
    }
}

} // namespace

Process::Process(const fs::path& program, const Scratch& s, const Options& options, bool piped,
                 const std::vector<std::string>& arguments)
    : handles_(std::make_unique<Handles>())
{
    // Everything the child needs is opened here, so that between fork and
    // exec it only moves descriptors.
    int in = -1;
    if (piped) {
        std::array<int, 2> ends{};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
        }
        in = ends[0];
        handles_->input = ends[1];
    } else if (options.in == In::file) {
        in = open_or_throw(s.in, O_RDONLY);
    } else if (options.in == In::directory) {
        in = open_or_throw(s.work, O_RDONLY | O_DIRECTORY);
    }
    int out = -1;
    if (options.out == Out::captured) {
        out = open_or_throw(s.out, O_WRONLY | O_CREAT | O_TRUNC);
    } else if (options.out == Out::full) {
        out = open_or_throw("/dev/full", O_WRONLY);
    }
    const int err = open_or_throw(s.err, O_WRONLY | O_CREAT | O_TRUNC);

    const std::vector<std::string> words = command_for(program, s, options, arguments);
    // execvp takes its words as char*, but does not change them.
    std::vector<char*> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    const std::string work = s.work.string();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The descriptors opened above are all above 2, so none is
        // overwritten before it is moved.
        if ((in >= 0 ? ::dup2(in, 0) : ::close(0)) < 0 ||
            (out >= 0 ? ::dup2(out, 1) : ::close(1)) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(work.c_str()) != 0) {
            ::_exit(126);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    for (const int fd : {in, out, err}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (pid < 0) {
        const int error = errno;
        close_input(*handles_);
        throw std::system_error(error, std::generic_category(), "cannot fork");
    }
    handles_->pid = pid;
}

Process::~Process()
{
    if (handles_->pid >= 0) {
        try {
            wait();
        } catch (...) { // NOLINT(bugprone-empty-catch): a destructor has nobody to tell
        }
    }
}

void Process::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(handles_->input, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "cannot write to the program");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int Process::wait()
{
    Handles& h = *handles_;
    if (h.pid < 0) {
        throw std::logic_error("the program has been waited for already");
    }
    close_input(h);
    int status = 0;
    while (::waitpid(h.pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "cannot wait for the program");
        }
    }
    h.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace harness
