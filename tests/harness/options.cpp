#include "harness/options.hpp"

#include "harness/platform.hpp"

#include <fstream>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif
#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace harness {

namespace {

#ifndef _WIN32
// A small tmpfs that this process mounts, the first time a case asks for
// it, and fills, so that every write to a file on it fails; unmounted as the
// process ends.
struct FullFileSystem {
    fs::path root = fs::current_path() / "scratch" / ("full-" + std::to_string(::getpid()));
    FullFileSystem()
    {
        fs::create_directories(root);
        if (::mount("tmpfs", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot mount a tmpfs at " + root.string());
        }
        const int fd = ::open((root / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot fill the tmpfs at " + root.string());
        }
        const std::array<char, 4096> block{};
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;
    FullFileSystem(FullFileSystem&&) = delete;
    FullFileSystem& operator=(FullFileSystem&&) = delete;
    ~FullFileSystem()
    {
        ::umount2(root.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove(root, ec);
    }
};
#endif

// Whether this process may mount a file system: root, and, in a container,
// one allowed to mount (Docker's default is not). Tried once.
bool can_mount()
{
#ifdef _WIN32
    return false;
#else
    static const bool can = [] {
        const fs::path probe =
            fs::current_path() / "scratch" / ("mount-probe-" + std::to_string(::getpid()));
        fs::create_directories(probe);
        const bool mounted = ::mount("tmpfs", probe.c_str(), "tmpfs", 0, "size=4k") == 0;
        if (mounted) {
            ::umount2(probe.c_str(), MNT_DETACH);
        }
        std::error_code ec;
        fs::remove(probe, ec);
        return mounted;
    }();
    return can;
#endif
}

// Whether this process runs as root, whom a file's mode does not bind.
bool root()
{
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// A thing a run may need, whether this platform lacks it, and why.
struct Lack {
    unsigned need;
    bool lacking;
    // cppcheck-suppress unusedStructMember ; cannot_run returns it, through find_if
    const char* reason;
};

} // namespace

Setup file_at(fs::path path, std::string file)
{
    return Setup([path = std::move(path), file = std::move(file)](const fs::path& dir) {
        write_file(dir / path, file);
    });
}

Setup directory_at(fs::path path)
{
    return Setup(
        [path = std::move(path)](const fs::path& dir) { fs::create_directory(dir / path); });
}

Setup link_at(fs::path path, fs::path target)
{
    return Setup([path = std::move(path), target = std::move(target)](
                     const fs::path& dir) { fs::create_symlink(target, dir / path); },
                 unix_file);
}

Setup full_file_system_at(fs::path path)
{
    return Setup(
        [path = std::move(path)](const fs::path& dir) {
#ifndef _WIN32
            static const FullFileSystem full;
            const fs::path target = full.root / path.filename();
            fs::remove(target);
            fs::create_symlink(target, dir / path);
#else
            throw std::logic_error("a full file system on Windows, at " + (dir / path).string());
#endif
        },
        mount);
}

Setup read_only_file_at(fs::path path, std::string file)
{
    // On Windows its read-only attribute; made writable again once the
    // program has ended, so that a later run (or the next row's) can remove
    // it: on Windows the record file is the one C:\demo3.txt.
    const auto made = std::make_shared<fs::path>();
    constexpr fs::perms write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    Setup setup(
        [path = std::move(path), file = std::move(file), made](const fs::path& dir) {
            write_file(dir / path, file);
            *made = dir / path;
            fs::permissions(*made, write, fs::perm_options::remove);
        },
        binding_mode);
    setup.after = [made] {
        if (!made->empty()) {
            fs::permissions(*made, fs::perms::owner_write, fs::perm_options::add);
        }
    };
    return setup;
}

std::optional<std::string> cannot_run(const Options& options)
{
    const unsigned needs = options.needs | options.setup.needs |
                           (options.prefix ? options.prefix->needs : 0U) |
                           (options.in == In::directory ? directory_input : 0U) |
                           (options.out == Out::full ? failing_output : 0U);
    const Lack table[] = {
        {unix_file, host_is_windows,
         "a link to a Unix device or a FIFO in the place of a file, which Windows does not have "
         "(runs on Linux, for the Windows programs under Wine too)"},
        {mount, !can_mount(),
         "mounts a small file system, which needs Linux, root and, in a container, the right "
         "to mount (runs as root where mounting is allowed)"},
        {binding_mode, !host_is_windows && root(),
         "a read-only file does not refuse root, whom these tests run as, under Wine too "
         "(runs as any other user, and on Windows)"},
        {share_modes, !can_hold(),
         "a row for Windows alone: a file another process holds open with a Windows share "
         "mode, through hold.exe of the cross build (runs in the windows-x86 build under Wine)"},
        {case_sensitive, windows,
         "Windows matches names without regard to case (runs on Linux, for the Linux programs)"},
        {failing_close, under_wine,
         "Wine ends a handle in its server and does not report a failed close of its "
         "descriptor (runs for the Linux programs)"},
        {input_position, windows,
         "the position of a text input is not known exactly on Windows (runs for the Linux "
         "programs)"},
        {root_of_drive_c, !windows,
         "a row for Windows alone: only there is the record file in the root of drive C (runs "
         "on Windows and in the windows-x86 build under Wine)"},
        {trace, host_is_windows || !wrapper().empty(),
         "traces the program with strace, which needs Linux and cannot trace a program under "
         "valgrind (runs on Linux in every build but memcheck, the windows-x86 build under Wine "
         "too)"},
        {address_limit, windows || under_checker(),
         "limits the address space (setrlimit), which Windows does not have, and which the "
         "sanitizers and valgrind need far more of (runs for the Linux programs, unchecked)"},
        {held_by_name, windows,
         "holds with strace a call that names the program's file, which under Wine names it "
         "through the Wine prefix (dosdevices/z:), a name strace is not given (runs on Linux, "
         "for the Linux programs)"},
        {shell, host_is_windows,
         "runs the program in a POSIX shell, which Windows does not have (runs on Linux)"},
        {directory_input, host_is_windows,
         "a directory as standard input, which Windows cannot give a program (runs on Linux, for "
         "the Windows programs under Wine too)"},
        {failing_output, host_is_windows,
         "standard output that refuses every write, which Windows has no device for (runs on "
         "Linux, for the Windows programs under Wine too)"},
    };
    const auto* const lack =
        std::find_if(std::begin(table), std::end(table),
                     [needs](const Lack& l) { return (needs & l.need) != 0 && l.lacking; });
    if (lack != std::end(table)) {
        return lack->reason;
    }
    return std::nullopt;
}

std::optional<std::string> Result::file(const fs::path& path) const
{
    return read_file(dir / path);
}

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
    // The stream sets no errno itself; the system's call that failed under
    // it (the open, a write) leaves its own, which the message names.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
    }
}

} // namespace harness
