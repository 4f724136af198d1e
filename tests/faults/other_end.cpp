#include "faults/other_end.hpp"

#include "harness/platform.hpp"
#include "harness/runner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#ifndef _WIN32
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace harness {

OtherEnd::OtherEnd(std::string reply) : reply_(std::move(reply)) {}

OtherEnd::~OtherEnd()
{
    finish();
}

#ifdef _WIN32

Setup OtherEnd::at(fs::path /*path*/)
{
    // A run with it is refused (cannot_run) before make could be called.
    return Setup([](const fs::path& /*dir*/) { throw std::logic_error("a FIFO on Windows"); },
                 unix_file);
}

std::string OtherEnd::finish()
{
    return taken_;
}

#else

Setup OtherEnd::at(fs::path path)
{
    return Setup(
        [this, path = std::move(path)](const fs::path& dir) {
            fifo_ = dir / path;
            if (::mkfifo(fifo_.c_str(), 0644) != 0) {
                throw std::runtime_error("cannot make a FIFO at " + fifo_.string());
            }
            // Wine opens a file without waiting for the other end, and a read
            // that finds no writer meets the end at once: so under Wine this
            // end holds the FIFO open, to read and to write, before the
            // program starts, and learns of the program's close after writing
            // from inotify, not from the end of what it wrote.
            if constexpr (under_wine) {
                closed_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
                taking_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                holding_ = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                if (closed_ < 0 || taking_ < 0 || holding_ < 0 ||
                    ::inotify_add_watch(closed_, fifo_.c_str(), IN_CLOSE_WRITE) < 0) {
                    throw std::runtime_error("cannot hold the FIFO at " + fifo_.string());
                }
            }
            thread_ = std::thread([this] { serve(); });
            // Under Wine the program must not start before this end takes
            // what it writes as it comes: else it could read its own bytes
            // back, before this end has taken them.
            while (under_wine && !taking_started_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        },
        unix_file);
}

int OtherEnd::take()
{
    // The open waits for the program's open to write; the read, for its
    // close. Then the reply, through an open that waits for its open to read.
    std::array<char, 4096> buffer{};
    int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        taken_.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ::open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
}

int OtherEnd::take_held()
{
    // What the program writes, taken as it comes, until it closes the file;
    // then the reply, through the end held to write. The program's first
    // read of the file is held back (prefix()), so that it cannot read its
    // own bytes back before this end has taken them. What it wrote is all
    // here once it has closed the file and no more has come for a while: a
    // close before it wrote anything (Wine may open the file for writing
    // more than once as it creates or empties it) is not yet the close after
    // its writes. A program that wrote nothing gets the reply half a second
    // after its close.
    std::array<char, 4096> buffer{};
    std::array<pollfd, 2> ends = {pollfd{.fd = taking_, .events = POLLIN},
                                  pollfd{.fd = closed_, .events = POLLIN}};
    std::optional<std::chrono::steady_clock::time_point> closed_at;
    auto last = std::chrono::steady_clock::now();
    taking_started_ = true;
    while (!stop_) {
        ::poll(ends.data(), ends.size(), 20);
        if ((ends[1].revents & POLLIN) != 0) {
            while (::read(closed_, buffer.data(), buffer.size()) > 0) {
            }
            closed_at = closed_at.value_or(std::chrono::steady_clock::now());
        }
        for (ssize_t n = 0; (n = ::read(taking_, buffer.data(), buffer.size())) > 0;) {
            taken_.append(buffer.data(), static_cast<std::size_t>(n));
            last = std::chrono::steady_clock::now();
        }
        const auto now = std::chrono::steady_clock::now();
        if (closed_at && (taken_.empty() ? now - *closed_at > std::chrono::milliseconds(500)
                                         : now - last > std::chrono::milliseconds(150))) {
            break;
        }
    }
    ::close(taking_);
    return holding_;
}

void OtherEnd::serve()
{
    // A program that is gone before it reads the reply must not end the test
    // with SIGPIPE: here the write fails instead.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    // The descriptors are closed on exec, so that no program keeps an end of
    // the FIFO open.
    const int fd = under_wine ? take_held() : take();
    std::string_view rest = reply_;
    while (fd >= 0 && !rest.empty() && !stop_) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (!under_wine || errno != EAGAIN) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    sent_ = reply_.size() - rest.size();
    // The held end closes once the program has read all of the reply, so
    // that its next read meets the end of the file.
    if constexpr (under_wine) {
        for (int left = 1; left > 0 && !stop_ && ::ioctl(fd, FIONREAD, &left) == 0;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    done_ = true;
}

std::string OtherEnd::finish()
{
    // A program that did not open the file as many times as the other end
    // waits for leaves it blocked in an open: opening the FIFO for both
    // reading and writing releases either end, as often as it takes. A
    // write end held open under Wine waits no longer either.
    stop_ = true;
    while (thread_.joinable() && !done_) {
        const int fd = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    if (closed_ >= 0) {
        ::close(closed_);
        closed_ = -1;
    }
    return taken_;
}

#endif

std::optional<Prefix> OtherEnd::prefix() const
{
    if constexpr (!under_wine) {
        return std::nullopt;
    }
    return Prefix{.words = [this](const Places& /*at*/) -> std::vector<std::string> {
                      return {"strace",
                              "-f",
                              "-qqq",
                              "-o",
                              "/dev/null",
                              "-P",
                              fifo_.string(),
                              "-e",
                              "trace=read",
                              "-e",
                              "inject=read:delay_enter=1s:when=1"};
                  },
                  .needs = trace};
}

void PrintTo(const Reply& row, std::ostream* os)
{
    *os << row.name;
}

void check(const fs::path& program, const Reply& row, const fs::path& path,
           const std::string& written)
{
    OtherEnd other_end(row.reply);
    const Options options{
        .input = row.input, .setup = other_end.at(path), .prefix = other_end.prefix()};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const Result r = run(program, options);
    EXPECT_EQ(other_end.finish(), written);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

} // namespace harness
