/*
 * Runs one program on Windows with its standard streams tied to files, watches its limits and
 * tells how it ended. The run function starts the process suspended, puts it in a job and only
 * then lets it go, so that what it starts can be ended with it. It then polls until the process
 * has ended, comparing the time, the sizes of both output files and the bytes in the work folder
 * with the limits.
 */
#include "process.hpp"

#include <windows.h>

#include <system_error>

namespace fs = std::filesystem;

namespace runner {

namespace {

// An error of the last call, with its code and the system's text.
std::system_error last_error(const std::string& what)
{
    return {static_cast<int>(::GetLastError()), std::system_category(), what};
}

// The command line that CommandLineToArgvW, and the C runtime, split back
// into these words.
std::wstring command_line(const std::vector<std::string>& words)
{
    std::wstring line;
    for (const std::string& word : words) {
        const std::wstring w = fs::path(word).wstring();
        if (!line.empty()) {
            line += L' ';
        }
        // An empty word needs its quotes, or it would vanish from the line. Backslashes alone need
        // none, since they are literal unless a quote follows.
        if (!w.empty() && w.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
            line += w;
            continue;
        }
        line += L'"';
        for (auto it = w.begin();; ++it) {
            std::size_t slashes = 0;
            while (it != w.end() && *it == L'\\') {
                ++it;
                ++slashes;
            }
            if (it == w.end()) {
                line.append(slashes * 2, L'\\');
                break;
            }
            // Backslashes double only before a quote, which one more escapes.
            line.append(*it == L'"' ? slashes * 2 + 1 : slashes, L'\\');
            line += *it;
        }
        line += L'"';
    }
    return line;
}

HANDLE open(const fs::path& path, bool write)
{
    // TRUE makes the handle inheritable, without which the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Reading needs a file that exists, while writing empties an old one. The sharing flags let
    // others open the file while the runner holds it.
    HANDLE h = ::CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                             write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throw last_error("cannot open " + path.string());
    }
    return h;
}

// A failed query counts as 0, so it never stops a run.
std::uintmax_t size_of(HANDLE h)
{
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(h, &size) ? static_cast<std::uintmax_t>(size.QuadPart) : 0;
}

// Errors go to a code rather than an exception, as the program may change the folder during the
// walk. A failed step ends the walk with the sum so far.
std::uintmax_t written_in(const fs::path& work)
{
    std::uintmax_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(work, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            total += it->file_size(error);
        }
    }
    return total;
}

} // namespace

bool is_root()
{
    return false;
}

Ended run(const std::vector<std::string>& words, const fs::path& work, const fs::path& in,
          const fs::path& out, const fs::path& err, const Limits& limits)
{
    HANDLE i = open(in, false);
    HANDLE o = open(out, true);
    HANDLE e = open(err, true);
    // A job that ends every process in it when the runner closes it.
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) {
        throw last_error("cannot make a job");
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION kill{};
    kill.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &kill, sizeof kill)) {
        throw last_error("cannot set the job's limits");
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = i;
    startup.hStdOutput = o;
    startup.hStdError = e;
    PROCESS_INFORMATION process{};
    std::wstring line = command_line(words);
    Ended ended;
    // Naming the program apart from the command line means that PATH is not searched; words must
    // not be empty.
    const std::wstring program = fs::path(words.front()).wstring();
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                          nullptr, work.c_str(), &startup, &process)) {
        // A failed start is a result, not an exception, so that run_case can report the reason.
        ended.started = false;
        ended.why = std::system_category().message(static_cast<int>(::GetLastError()));
    } else {
        if (!::AssignProcessToJobObject(job, process.hProcess)) {
            ::TerminateProcess(process.hProcess, 1);
            throw last_error("cannot put the program in a job");
        }
        ::ResumeThread(process.hThread);
        const ULONGLONG start = ::GetTickCount64();
        for (int polls = 0;; ++polls) {
            // Short waits at first let a quick program return soon; after 50 polls the wait grows
            // to 10 ms.
            if (::WaitForSingleObject(process.hProcess, polls < 50 ? 1 : 10) == WAIT_OBJECT_0) {
                break;
            }
            Stop stop = Stop::none;
            if (::GetTickCount64() - start > static_cast<ULONGLONG>(limits.seconds) * 1000) {
                stop = Stop::time;
            } else if (size_of(o) > limits.printed || size_of(e) > limits.printed) {
                // Walking the folder costs more than asking two sizes, so only every tenth poll
                // does it.
                stop = Stop::printed;
            } else if (polls % 10 == 0 && written_in(work) > limits.written) {
                stop = Stop::written;
            }
            // The first reason is kept, and the loop goes on until the process has really ended.
            if (stop != Stop::none && ended.stop == Stop::none) {
                ended.stop = stop;
                ::TerminateJobObject(job, 1);
            }
        }
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        // A code such as 0xC0000005 turns negative here; how_it_ended casts it back to unsigned.
        ended.code = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    // Whatever the program left running in its job ends with it.
    ::TerminateJobObject(job, 1);
    for (HANDLE h : {i, o, e, job}) {
        ::CloseHandle(h);
    }
    return ended;
}

} // namespace runner
