#include "faults/other_end.hpp"

#include "harness/platform.hpp"
#include "harness/runner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <utility>

#ifndef _WIN32
#include <array>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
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
            thread_ = std::thread([this] {
                // A program that is gone before it reads the reply must not end
                // the test with SIGPIPE: here the write fails instead.
                sigset_t pipe_signal;
                sigemptyset(&pipe_signal);
                sigaddset(&pipe_signal, SIGPIPE);
                pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
                // The descriptors are closed on exec, so that no program keeps
                // an end of the FIFO open.
                int fd = ::open(fifo_.c_str(), O_RDONLY | O_CLOEXEC);
                std::array<char, 4096> buffer{};
                for (ssize_t n = 0;
                     fd >= 0 && (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
                    taken_.append(buffer.data(), static_cast<std::size_t>(n));
                }
                ::close(fd);
                fd = ::open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
                std::string_view rest = reply_;
                for (ssize_t n = 0;
                     fd >= 0 && !rest.empty() && (n = ::write(fd, rest.data(), rest.size())) > 0;) {
                    rest.remove_prefix(static_cast<std::size_t>(n));
                }
                ::close(fd);
                sent_ = reply_.size() - rest.size();
                done_ = true;
            });
        },
        unix_file);
}

std::string OtherEnd::finish()
{
    // A program that did not open the file as many times as the other end
    // waits for leaves it blocked in an open: opening the FIFO for both
    // reading and writing releases either end, as often as it takes.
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
    return taken_;
}

#endif

void PrintTo(const Reply& row, std::ostream* os)
{
    *os << row.name;
}

void check(const fs::path& program, const Reply& row, const fs::path& path,
           const std::string& written)
{
    OtherEnd other_end(row.reply);
    const Options options{.input = row.input, .setup = other_end.at(path)};
    SKIP_WHERE_IT_CANNOT_RUN(options);
    const Result r = run(program, options);
    EXPECT_EQ(other_end.finish(), written);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

} // namespace harness
