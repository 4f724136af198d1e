#include "harness/runner.hpp"

#include "harness/platform.hpp"
#include "harness/process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace harness {

namespace {

Scratch scratch_at(const fs::path& base)
{
    return {base / "work", base / "stdin", base / "stdout", base / "stderr", base / "record"};
}

// The scratch folder of the current test, emptied: the program's working
// directory "work", with its standard streams kept beside it.
Scratch fresh_scratch()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("outside-a-test");
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    const fs::path base = fs::current_path() / "scratch" / name;
    fs::remove_all(base);
    fs::create_directories(base / "work");
    return scratch_at(base);
}

void undo(const Setup& setup)
{
    if (setup.after) {
        setup.after();
    }
}

Result collect(const Scratch& s, int status)
{
    Result r;
    r.out = read_file(s.out).value_or("");
    r.err = read_file(s.err).value_or("");
    r.status = status;
    r.dir = s.work;
    r.record = read_file(s.record).value_or("");
    return r;
}

} // namespace

Result run(const fs::path& program, const Options& options)
{
    Scratch s = fresh_scratch();
    if (!options.directory.empty()) {
        s.work = options.directory;
    }
    if (const std::optional<std::string> why_not = cannot_run(options)) {
        throw std::logic_error("a run that cannot be made here: " + *why_not);
    }
    // Setup::after undoes what make did however the run ends, before the
    // row's check: a file made read-only is writable again, a holder ended.
    Result r;
    try {
        if (options.setup.make) {
            options.setup.make(s.work);
        }
        write_file(s.in, options.input);
        Process process(program, s, options, false);
        r = collect(s, process.wait());
    } catch (...) {
        undo(options.setup);
        throw;
    }
    undo(options.setup);
    return r;
}

void skip(std::string_view why, std::string_view detail)
{
    std::cout << "Skipped here: " << why << std::endl;
    GTEST_SKIP() << (detail.empty() ? why : detail);
}

Setup held_file_at(fs::path path, bool sharing_writes)
{
    // hold.exe in a folder of its own beside the program's, its standard
    // input a pipe that the test ends once the program has ended.
    auto holder = std::make_shared<std::unique_ptr<Process>>();
    Setup setup(
        [path = std::move(path), holder, sharing_writes](const fs::path& dir) {
            const Scratch h = scratch_at(dir.parent_path() / "holder");
            fs::create_directories(h.work);
            *holder = std::make_unique<Process>(
                hold_program(), h, Options{}, true,
                sharing_writes ? std::vector<std::string>{"Z:" + (dir / path).string(), "writes"}
                               : std::vector<std::string>{"Z:" + (dir / path).string()});
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (read_file(h.out).value_or("") != text("held\n")) {
                if (std::chrono::steady_clock::now() > until) {
                    throw std::runtime_error("hold.exe did not hold " + (dir / path).string());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        },
        share_modes);
    setup.after = [holder] {
        if (*holder) {
            (*holder)->wait();
            holder->reset();
        }
    };
    return setup;
}

} // namespace harness
