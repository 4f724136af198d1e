#include "process.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace runner {

namespace {

std::uintmax_t size_of(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// The bytes of the regular files under work, in all.
std::uintmax_t written_in(const fs::path& work)
{
    std::uintmax_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(work, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            total += size_of(it->path());
        }
    }
    return total;
}

// In the child, before it ends: errno, to the runner.
[[noreturn]] void tell(int fd)
{
    const int error = errno;
    if (::write(fd, &error, sizeof error) < 0) {
        ::_exit(126);
    }
    ::_exit(127);
}

} // namespace

bool is_root()
{
    return ::geteuid() == 0;
}

Ended run(const std::vector<std::string>& words, const fs::path& work, const fs::path& in,
          const fs::path& out, const fs::path& err, const Limits& limits)
{
    // execvp takes its words as char*, but changes none.
    std::vector<char*> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    // A pipe that the child closes on exec, and writes errno into if exec fails.
    int report[2] = {-1, -1};
    if (::pipe(report) != 0 || ::fcntl(report[1], F_SETFD, FD_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
    }

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start a process");
    }
    if (pid == 0) {
        // A process group of its own, which is ended with the program; a
        // limit on each file's size, which ends a writer past it (SIGXFSZ).
        ::setpgid(0, 0);
        const rlimit size{limits.written, limits.written};
        const int i = ::open(in.c_str(), O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (i < 0 || o < 0 || e < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
            ::chdir(work.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &size) != 0) {
            tell(report[1]);
        }
        (void)::signal(SIGPIPE, SIG_DFL);
        ::execvp(argv[0], argv.data());
        tell(report[1]);
    }
    ::setpgid(pid, pid); // as the child does, whichever comes first
    ::close(report[1]);
    int error = 0;
    const bool failed = ::read(report[0], &error, sizeof error) == sizeof error;
    ::close(report[0]);

    Ended ended;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (int polls = 0;; ++polls) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "cannot wait for the program");
        }
        Stop stop = Stop::none;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(limits.seconds)) {
            stop = Stop::time;
        } else if (std::max(size_of(out), size_of(err)) > limits.printed) {
            stop = Stop::printed;
        } else if (polls % 10 == 0 && written_in(work) > limits.written) {
            stop = Stop::written;
        }
        if (stop != Stop::none && ended.stop == Stop::none) {
            ended.stop = stop;
            ::kill(-pid, SIGKILL);
        }
        // Short polls at first, so that a quick program costs little.
        std::this_thread::sleep_for(std::chrono::milliseconds(polls < 50 ? 1 : 10));
    }
    // Whatever the program left running in its group ends with it.
    ::kill(-pid, SIGKILL);
    if (failed) {
        ended.started = false;
        ended.why = std::strerror(error);
        return ended;
    }
    ended.signalled = WIFSIGNALED(status);
    ended.code = ended.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    if (ended.signalled && ended.code == SIGXFSZ && ended.stop == Stop::none) {
        ended.stop = size_of(out) >= limits.written || size_of(err) >= limits.written
                         ? Stop::printed
                         : Stop::written;
    }
    return ended;
}

} // namespace runner
