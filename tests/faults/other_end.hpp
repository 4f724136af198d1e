// A FIFO in the place of a program's file, with the test on its other end:
// it takes all that the program writes into the file, until the program
// closes it, and gives back a reply when the program opens the file again.
// So the file gives back other bytes than were written into it. Linux only,
// for the Linux programs and the Windows ones under Wine.
#pragma once

#include "harness/options.hpp"

#include <ostream>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace harness {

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
    // What a run with it needs before the program: under Wine, whose opens
    // do not wait for the other end, strace holding back the program's
    // first read of the FIFO, so that this end takes what the program wrote
    // before the program can read it back itself.
    [[nodiscard]] std::optional<Prefix> prefix() const;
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
    void serve();    // the other end, in thread_
    int take();      // what the program writes, on Linux; the end to reply through
    int take_held(); // the same under Wine, through the ends held from the start
    std::string reply_;
    std::string taken_;
    std::size_t sent_ = 0;
    std::filesystem::path fifo_;
    std::thread thread_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> stop_ = false; // the program has ended
    // Under Wine: inotify, for the program's close, and the FIFO's ends,
    // held from the start.
    int closed_ = -1;
    int taking_ = -1;
    int holding_ = -1;
    std::atomic<bool> taking_started_ = false;
};

// A file that gives back reply, whatever was written into it, and what the
// program must then print: a row of a table of such files.
struct Reply {
    const char* name;  // the test's name
    std::string reply; // what the file gives back
    std::string out;   // standard output; the exit status is 1
    std::string input; // standard input
};
void PrintTo(const Reply& row, std::ostream* os);

// Runs program with an OtherEnd (other_end.hpp) in the place of its file at
// path, and checks that the program wrote written into it, and then failed
// as the row says, with nothing on standard error.
void check(const std::filesystem::path& program, const Reply& row,
           const std::filesystem::path& path, const std::string& written);

} // namespace harness
