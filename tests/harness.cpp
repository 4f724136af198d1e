#include "harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#ifdef _WIN32
// Keep <windows.h> from defining min and max as macros (MinGW's library
// says so already), and from bringing in what the helper does not use.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace harness {

std::string text(std::string_view lines)
{
    std::string stored;
    for (const char c : lines) {
        if (c == '\n') {
            stored += eol;
        } else {
            stored += c;
        }
    }
    return stored;
}

Setup file_at(fs::path path, std::string file)
{
    return [path = std::move(path), file = std::move(file)](const fs::path& dir) {
        write_file(dir / path, file);
    };
}

Setup directory_at(fs::path path)
{
    return [path = std::move(path)](const fs::path& dir) { fs::create_directory(dir / path); };
}

Setup link_at(fs::path path, fs::path target)
{
    return [path = std::move(path), target = std::move(target)](const fs::path& dir) {
        fs::create_symlink(target, dir / path);
    };
}

OtherEnd::OtherEnd(std::string reply) : reply_(std::move(reply)) {}

OtherEnd::~OtherEnd()
{
    finish();
}

#ifdef _WIN32

Setup OtherEnd::at(fs::path /*path*/)
{
    throw std::logic_error(needs_unix);
}

std::string OtherEnd::finish()
{
    return taken_;
}

#else

Setup OtherEnd::at(fs::path path)
{
    return [this, path = std::move(path)](const fs::path& dir) {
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
            for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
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
    };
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

std::optional<std::string> read_file(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void write_file(const fs::path& path, std::string_view file)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// GCC says that AddressSanitizer is on with a macro, Clang through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define HARNESS_SANITIZED 1
#elif defined(__clang__)
#if __has_feature(address_sanitizer)
#define HARNESS_SANITIZED 1
#endif
#endif

std::vector<std::string> wrapper()
{
    std::vector<std::string> words;
    if (const char* list = std::getenv("PROGRAM_WRAPPER")) {
        std::istringstream words_of(list);
        for (std::string word; std::getline(words_of, word, ';');) {
            if (!word.empty()) {
                words.push_back(word);
            }
        }
    }
    return words;
}

bool under_checker()
{
#ifdef HARNESS_SANITIZED
    return true;
#else
    return !wrapper().empty();
#endif
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

void check(const fs::path& program, const Case& c, const fs::path& path)
{
    if constexpr (windows) {
        if (c.options.unix_only) {
            GTEST_SKIP() << needs_unix;
        }
    }
    const Result r = run(program, c.options);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.file(path), c.file);
}

void PrintTo(const Reply& r, std::ostream* os)
{
    *os << r.name;
}

void check(const fs::path& program, const Reply& r, const fs::path& path,
           const std::string& written)
{
    if constexpr (windows) {
        GTEST_SKIP() << needs_unix;
    }
    OtherEnd other_end(r.reply);
    const Result result = run(program, {.setup = other_end.at(path)});
    EXPECT_EQ(other_end.finish(), written);
    EXPECT_EQ(result.out, r.out);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
}

std::optional<std::string> Result::file(const fs::path& path) const
{
    return read_file(dir / path);
}

namespace {

// The scratch folder of the current test, emptied: the program's working
// directory "work", with its standard streams kept beside it.
struct Scratch {
    fs::path work, in, out, err, trace;
};

Scratch scratch_at(const fs::path& base)
{
    return {base / "work", base / "stdin", base / "stdout", base / "stderr", base / "trace"};
}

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

} // namespace

#ifdef _WIN32

struct Session::Child {
    HANDLE process = nullptr;
    HANDLE input = nullptr;                   // the write end of standard input's pipe
    std::optional<std::int64_t> input_offset; // not known here
};

namespace {

HANDLE open_inheritable(const fs::path& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return h;
}

// Starts program in s.work. Standard input is the file s.in, or a pipe whose
// write end goes to child.input when piped.
void start(const fs::path& program, const Scratch& s, const Options& options, bool piped,
           Session::Child& child)
{
    if (options.in != In::file || options.out != Out::captured || options.address_space != 0 ||
        options.strace) {
        throw std::logic_error(needs_unix);
    }
    HANDLE in = nullptr;
    if (piped) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        if (CreatePipe(&in, &child.input, &inherit, 0) == 0 ||
            SetHandleInformation(child.input, HANDLE_FLAG_INHERIT, 0) == 0) {
            throw std::runtime_error("cannot make a pipe");
        }
    } else {
        in = open_inheritable(s.in, GENERIC_READ, OPEN_EXISTING);
    }
    HANDLE out = open_inheritable(s.out, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = open_inheritable(s.err, GENERIC_WRITE, CREATE_ALWAYS);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    std::wstring command = L"\"" + program.wstring() + L"\"";
    const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, s.work.c_str(), &startup, &info);
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (started == 0) {
        throw std::runtime_error("cannot start " + program.string());
    }
    CloseHandle(info.hThread);
    child.process = info.hProcess;
}

void close_input(Session::Child& child)
{
    if (child.input != nullptr) {
        CloseHandle(child.input);
        child.input = nullptr;
    }
}

void write_input(Session::Child& child, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        if (WriteFile(child.input, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                      nullptr) == 0) {
            throw std::runtime_error("cannot write to the program");
        }
        bytes.remove_prefix(written);
    }
}

int wait(Session::Child& child)
{
    close_input(child);
    WaitForSingleObject(child.process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.process, &code);
    CloseHandle(child.process);
    child.process = nullptr;
    return static_cast<int>(code);
}

} // namespace

#else

struct Session::Child {
    pid_t pid = -1;
    int input = -1;                           // the write end of standard input's pipe
    int input_file = -1;                      // standard input, when it is a file
    std::optional<std::int64_t> input_offset; // where that file stood at the end
};

namespace {

// The command that runs a program: the program itself, after the words of
// PROGRAM_WRAPPER, when that is set; or under strace, to trace its calls on
// one file.
std::vector<std::string> command_for(const fs::path& program, const Scratch& s,
                                     const Options& options)
{
    std::vector<std::string> words = wrapper();
    if (const auto& strace = options.strace) {
        if (!words.empty()) {
            throw std::logic_error(needs_strace);
        }
        words = strace_command(*strace, strace->path.empty() ? s.out : s.work / strace->path,
                               s.trace, program);
#ifdef HARNESS_SANITIZED
        // LeakSanitizer does not run under ptrace; the other checks do.
        const char* asan = std::getenv("ASAN_OPTIONS");
        words.insert(words.begin() + 1,
                     {"-E", std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                                ":detect_leaks=0"});
#endif
        return words;
    }
    words.push_back(program.string());
    return words;
}

int open_or_throw(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return fd;
}

// Starts program in s.work. Standard input is the file s.in, or a pipe whose
// write end goes to child.input when piped.
void start(const fs::path& program, const Scratch& s, const Options& options, bool piped,
           Session::Child& child)
{
    // Everything the child needs is opened here, so that between fork and
    // exec it only moves descriptors.
    int in = -1;
    if (piped) {
        std::array<int, 2> ends{};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        in = ends[0];
        child.input = ends[1];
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

    const std::vector<std::string> words = command_for(program, s, options);
    // execvp takes its words as char*, but does not change them.
    std::vector<char*> argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), argv.begin(),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    const std::string work = s.work.string();
    const rlimit address_space{options.address_space, options.address_space};

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The descriptors opened above are all above 2, so none is
        // overwritten before it is moved.
        if ((in >= 0 ? ::dup2(in, 0) : ::close(0)) < 0 ||
            (out >= 0 ? ::dup2(out, 1) : ::close(1)) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(work.c_str()) != 0 ||
            (options.address_space != 0 && ::setrlimit(RLIMIT_AS, &address_space) != 0)) {
            ::_exit(126);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // Standard input, when it is a file, is kept open: the program shares
    // its position, which tells afterwards how far the program read.
    if (!piped && options.in == In::file) {
        child.input_file = in;
    } else if (in >= 0) {
        ::close(in);
    }
    for (const int fd : {out, err}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    child.pid = pid;
}

void close_input(Session::Child& child)
{
    if (child.input >= 0) {
        ::close(child.input);
        child.input = -1;
    }
}

void write_input(Session::Child& child, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(child.input, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("cannot write to the program");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int wait(Session::Child& child)
{
    close_input(child);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for the program");
        }
    }
    child.pid = -1;
    if (child.input_file >= 0) {
        const off_t offset = ::lseek(child.input_file, 0, SEEK_CUR);
        if (offset >= 0) {
            child.input_offset = offset;
        }
        ::close(child.input_file);
        child.input_file = -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

#endif

namespace {

Result collect(const Scratch& s, int status)
{
    Result r;
    r.out = read_file(s.out).value_or("");
    r.err = read_file(s.err).value_or("");
    r.status = status;
    r.dir = s.work;
    r.trace = read_file(s.trace).value_or("");
    r.injected = r.trace.find("(INJECTED)") != std::string::npos;
    // strace says on standard error how it resolved a relative name; that
    // line is strace's, not the program's.
    constexpr std::string_view notice = "strace: Requested path \"";
    while (r.err.starts_with(notice)) {
        r.err.erase(0, r.err.find('\n') + 1);
    }
    return r;
}

} // namespace

Result run(const fs::path& program, const Options& options)
{
    Scratch s = fresh_scratch();
    if (!options.directory.empty()) {
        s.work = options.directory;
    }
    if (options.setup) {
        options.setup(s.work);
    }
    write_file(s.in, options.input);
    Session::Child child;
    start(program, s, options, false, child);
    Result r = collect(s, wait(child));
    r.input_offset = child.input_offset;
    return r;
}

Session::Session(const fs::path& program) : child_(std::make_unique<Child>())
{
    const Scratch s = fresh_scratch();
    base_ = s.work.parent_path();
    start(program, s, Options{}, true, *child_);
}

Session::~Session()
{
    if (!finished_) {
        try {
            finish();
        } catch (...) { // NOLINT(bugprone-empty-catch): a destructor has nobody to tell
        }
    }
}

bool Session::wait_for_output(std::string_view expected, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    do {
        if (read_file(scratch_at(base_).out).value_or("") == expected) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

void Session::send(std::string_view bytes)
{
    write_input(*child_, bytes);
}

Result Session::finish()
{
    finished_ = true;
    return collect(scratch_at(base_), wait(*child_));
}

} // namespace harness
