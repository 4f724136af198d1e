#include "harness/programs.hpp"

#include "harness/platform.hpp"

#include <string_view>

namespace harness {

std::string line(std::string_view message)
{
    return text(std::string(message) + "\n");
}

std::map<std::string, std::string> Program::message_of_call() const
{
    // Under Wine the server process opens a file, not the program's (see
    // sweep.cpp), and the program's process seeks with the 32-bit _llseek.
    std::map<std::string, std::string> messages = {{"write", write_failed}, {"read", read_failed}};
    if constexpr (!under_wine) {
        messages.emplace("openat", open_failed);
        messages.emplace("close", write_failed);
    }
    if (seeks) {
        messages.emplace(under_wine ? "_llseek" : "lseek", write_failed);
    }
    // The size check's calls: the seek that tells the position, and the
    // size read by name, which under Wine names the file through the Wine
    // prefix (dosdevices/z:), a name strace is not given to match.
    if (tells) {
        messages.emplace(under_wine ? "_llseek" : "lseek", read_failed);
    }
    if (sizes && !under_wine) {
        messages.emplace("newfstatat", read_failed);
    }
    return messages;
}

const std::filesystem::path& drive_c()
{
    // DRIVE_C is the Wine prefix's drive_c under Wine, and empty elsewhere.
    static const std::filesystem::path root = std::string_view(DRIVE_C).empty() ? "C:\\" : DRIVE_C;
    return root;
}

const Program& linesio()
{
    static const std::string lines = text("Orvi 45262\nKalde 45165\nDorvane 44500\n");
    static const Program p{.name = "Linesio",
                           .executable = LINESIO,
                           .path = "Test.txt",
                           .out = lines,
                           .file = lines,
                           .tells = true,
                           .sizes = true,
                           .open_failed = "File not opened",
                           .write_failed = "File not written",
                           .read_failed = "File not read"};
    return p;
}

const Program& wordio()
{
    static const Program p = [] {
        const std::string prompt = text("Enter a string\n");
        Program w{.name = "Wordio",
                  .executable = WORDIO,
                  .path = "demo3.txt",
                  .input = "word\n",
                  .out = prompt + "word",
                  .file = "word",
                  .prompt = prompt,
                  .first_file = "",
                  .seeks = true,
                  .sizes = true,
                  .open_failed = "Cannot open file",
                  .write_failed = "Cannot write file",
                  .read_failed = "Cannot read file",
                  .input_failed = "Cannot read input"};
        // With standard output closed, on Linux demo3.txt takes its
        // descriptor: the prompt goes into the file, the word over it, so that
        // the echo finds other bytes than the word, and says so into the file
        // too. On Windows the prompt fails, and the file stays as the first
        // step left it.
        w.file_with_output_closed = windows ? "" : "wordr a string\nword\n" + w.read_failed + "\n";
        return w;
    }();
    return p;
}

const Program& recordio()
{
    // In the root of drive C on Windows (under Wine, the Wine prefix's
    // drive_c), in the working directory elsewhere, as recordio/main.cpp
    // chooses it. The record: "Kalde", its NUL and 34 zero bytes, then 1022
    // as a little-endian 32-bit integer, FE 03 00 00.
    static const Program p{.name = "Recordio",
                           .executable = RECORDIO,
                           .path = windows ? drive_c() / "demo3.txt" : "demo3.txt",
                           .out = text("Kalde\n") + "1022",
                           .file = std::string("Kalde") + std::string(35, '\0') + "\xFE\x03" +
                                   std::string(2, '\0'),
                           .open_failed = "Cannot open file",
                           .write_failed = "Cannot write file",
                           .read_failed = "Cannot read file"};
    return p;
}

} // namespace harness
