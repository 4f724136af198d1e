#include "programs.hpp"

#include "platform.hpp"

namespace harness {

std::string line(std::string_view message)
{
    return text(std::string(message) + "\n");
}

const Program& linesio()
{
    static const Program p = [] {
        const std::string lines = text("Orvi 45262\nKalde 45165\nDorvane 44500\n");
        Program l{.name = "Linesio",
                  .executable = LINESIO,
                  .path = "Test.txt",
                  .out = lines,
                  .file = lines,
                  .file_with_output_closed = lines,
                  .open_failed = "File not opened",
                  .write_failed = "File not written",
                  .read_failed = "File not read"};
        l.message_of_call = {{"openat", l.open_failed},
                             {"write", l.write_failed},
                             {"close", l.write_failed},
                             {"read", l.read_failed}};
        return l;
    }();
    return p;
}

const Program& wordio()
{
    static const Program p = [] {
        const std::string prompt = text("Enter a string\n");
        // With standard output closed, demo3.txt takes its descriptor: the
        // prompt goes into the file, the word over it, so that the echo
        // finds other bytes than the word, and says so into the file too.
        Program w{.name = "Wordio",
                  .executable = WORDIO,
                  .path = "demo3.txt",
                  .input = "word\n",
                  .out = prompt + "word",
                  .file = "word",
                  .prompt = prompt,
                  .first_file = "",
                  .open_failed = "Cannot open file",
                  .write_failed = "Cannot write file",
                  .read_failed = "Cannot read file",
                  .input_failed = "Cannot read input"};
        w.file_with_output_closed = "wordr a string\nword\n" + w.read_failed + "\n";
        w.message_of_call = {{"openat", w.open_failed},
                             {"write", w.write_failed},
                             {"lseek", w.write_failed},
                             {"close", w.write_failed},
                             {"read", w.read_failed}};
        return w;
    }();
    return p;
}

const Program& recordio()
{
    static const Program p = [] {
        // "Kalde", its NUL and 34 zero bytes, then 1022 as a little-endian
        // 32-bit integer: FE 03 00 00.
        const std::string record =
            std::string("Kalde") + std::string(35, '\0') + "\xFE\x03" + std::string(2, '\0');
        // In the root of drive C on Windows (under Wine, the test prefix's
        // drive_c), in the working directory elsewhere, as recordio/main.cpp
        // chooses it.
        Program r{.name = "Recordio",
                  .executable = RECORDIO,
                  .path = windows ? "C:\\demo3.txt" : "demo3.txt",
                  .out = text("Kalde\n") + "1022",
                  .file = record,
                  .file_with_output_closed = record,
                  .open_failed = "Cannot open file",
                  .write_failed = "Cannot write file",
                  .read_failed = "Cannot read file"};
        r.message_of_call = {{"openat", r.open_failed},
                             {"write", r.write_failed},
                             {"close", r.write_failed},
                             {"read", r.read_failed}};
        return r;
    }();
    return p;
}

} // namespace harness
