#include "programs.hpp"

#include "platform.hpp"

namespace harness {

std::string line(std::string_view message)
{
    return text(std::string(message) + "\n");
}

std::map<std::string, std::string> Program::message_of_call() const
{
    std::map<std::string, std::string> messages = {{"openat", open_failed},
                                                   {"write", write_failed},
                                                   {"close", write_failed},
                                                   {"read", read_failed}};
    if (seeks) {
        messages.emplace("lseek", write_failed);
    }
    return messages;
}

const Program& linesio()
{
    static const std::string lines = text("Orvi 45262\nKalde 45165\nDorvane 44500\n");
    static const Program p{.name = "Linesio",
                           .executable = LINESIO,
                           .path = "Test.txt",
                           .out = lines,
                           .file = lines,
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
                  .open_failed = "Cannot open file",
                  .write_failed = "Cannot write file",
                  .read_failed = "Cannot read file",
                  .input_failed = "Cannot read input"};
        // With standard output closed, demo3.txt takes its descriptor: the
        // prompt goes into the file, the word over it, so that the echo
        // finds other bytes than the word, and says so into the file too.
        w.file_with_output_closed = "wordr a string\nword\n" + w.read_failed + "\n";
        return w;
    }();
    return p;
}

const Program& recordio()
{
    // In the root of drive C on Windows (under Wine, the test prefix's
    // drive_c), in the working directory elsewhere, as recordio/main.cpp
    // chooses it. The record: "Kalde", its NUL and 34 zero bytes, then 1022
    // as a little-endian 32-bit integer, FE 03 00 00.
    static const Program p{.name = "Recordio",
                           .executable = RECORDIO,
                           .path = windows ? "C:\\demo3.txt" : "demo3.txt",
                           .out = text("Kalde\n") + "1022",
                           .file = std::string("Kalde") + std::string(35, '\0') + "\xFE\x03" +
                                   std::string(2, '\0'),
                           .open_failed = "Cannot open file",
                           .write_failed = "Cannot write file",
                           .read_failed = "Cannot read file"};
    return p;
}

} // namespace harness
