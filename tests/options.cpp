/*
 * Prepares scratch folders, decides whether a run can be made here, and moves whole files as raw
 * bytes. Each Setup holds its own copies of its arguments and touches the disk only when its
 * function is called with the folder.
 */
#include "options.hpp"

#include "platform.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace harness {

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
                 true);
}

std::optional<std::string> cannot_run(const Options& options)
{
    // The platform comes first, so on Windows an address space limit under a checker gives
    // needs_unix, not checker_needs_memory.
    if (windows && (options.in != In::file || options.out != Out::captured ||
                    options.address_space != 0 || options.setup.unix_only)) {
        return needs_unix;
    }
    if (options.strace && !can_trace()) {
        return needs_strace;
    }
    if (options.address_space != 0 && under_checker()) {
        return checker_needs_memory;
    }
    return std::nullopt;
}

std::optional<std::string> Result::file(const fs::path& path) const
{
    return read_file(dir / path);
}

std::optional<std::string> read_file(const fs::path& path)
{
    // With ec, a missing path gives false rather than an exception. Links are followed, so one to
    // /dev/zero gives nothing instead of being read without end.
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
    // Flushing here brings out a failed write, or an earlier failed open, which the destructor
    // would swallow.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace harness
