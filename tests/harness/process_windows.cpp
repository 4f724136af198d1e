#include "harness/process.hpp"

// Keep <windows.h> from defining min and max as macros (MinGW's library
// says so already), and from bringing in what the helper does not use.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace harness {

struct Process::Handles {
    HANDLE process = nullptr;
    HANDLE input = nullptr; // the write end of standard input's pipe
};

namespace {

// What failed, with GetLastError's code and Windows' text for it, as the
// POSIX back-end names the errno: "cannot open X: error 5: Access is denied."
// Called at once after the failed call, before another call changes the code.
[[noreturn]] void fail(const std::string& what)
{
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = what + ": error " + std::to_string(code);
    if (length != 0) {
        std::string_view said(text, length);
        while (!said.empty() && (said.back() == '\r' || said.back() == '\n')) {
            said.remove_suffix(1);
        }
        message += ": " + std::string(said);
    }
    LocalFree(text);
    throw std::runtime_error(message);
}

HANDLE open_inheritable(const fs::path& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fail("cannot open " + path.string());
    }
    return h;
}

void close_input(Process::Handles& h)
{
    if (h.input != nullptr) {
        CloseHandle(h.input);
        h.input = nullptr;
    }
}

} // namespace

// run() has refused every option that Windows cannot give (cannot_run): here
// standard input is a file, a pipe or none, standard output a file or none.
Process::Process(const fs::path& program, const Scratch& s, const Options& options, bool piped,
                 const std::vector<std::string>& arguments)
    : handles_(std::make_unique<Handles>())
{
    HANDLE in = nullptr; // standard input closed
    if (piped) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        if (CreatePipe(&in, &handles_->input, &inherit, 0) == 0 ||
            SetHandleInformation(handles_->input, HANDLE_FLAG_INHERIT, 0) == 0) {
            fail("cannot make a pipe");
        }
    } else if (options.in == In::file) {
        in = open_inheritable(s.in, GENERIC_READ, OPEN_EXISTING);
    }
    HANDLE out = options.out == Out::closed ? nullptr
                                            : open_inheritable(s.out, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = open_inheritable(s.err, GENERIC_WRITE, CREATE_ALWAYS);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    std::wstring command = L"\"" + program.wstring() + L"\"";
    for (const std::string& argument : arguments) {
        command += L" \"" + fs::path(argument).wstring() + L"\"";
    }
    const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, s.work.c_str(), &startup, &info);
    const DWORD error = GetLastError(); // before the closes below
    for (HANDLE h : {in, out, err}) {
        if (h != nullptr) {
            CloseHandle(h);
        }
    }
    if (started == 0) {
        close_input(*handles_);
        SetLastError(error);
        fail("cannot start " + program.string());
    }
    CloseHandle(info.hThread);
    handles_->process = info.hProcess;
}

Process::~Process()
{
    if (handles_->process != nullptr) {
        wait();
    }
}

void Process::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        if (WriteFile(handles_->input, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                      nullptr) == 0) {
            fail("cannot write to the program");
        }
        bytes.remove_prefix(written);
    }
}

int Process::wait()
{
    Handles& h = *handles_;
    close_input(h);
    WaitForSingleObject(h.process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(h.process, &code);
    CloseHandle(h.process);
    h.process = nullptr;
    return static_cast<int>(code);
}

} // namespace harness
