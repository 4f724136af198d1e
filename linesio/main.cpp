// linesio: writes three employee lines to a text file with formatted output,
// then reads the file back line by line and prints it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

int main()
{
    // Each name carries its own trailing blank; the number follows it.
    const std::pair<const char*, int> rows[] = {
        {"Orvi ", 45262},
        {"Kalde ", 45165},
        {"Dorvane ", 44500},
    };

    // 1. Create the file, or empty it if it exists.
    std::ofstream out("Test.txt", std::ios::out | std::ios::trunc);

    // 2. Stop if it could not be opened.
    if (out.fail()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }

    // 3. Write the rows; endl flushes each line to the file before the next.
    for (const auto& [name, number] : rows) {
        out << name << number << std::endl;
    }

    // 4. Write out what the stream holds, then note how far it has written:
    //    the file's size as this program made it, for step 9 (-1 where it
    //    cannot tell: a FIFO). A position counts characters still in the
    //    buffer, and a text file on Windows stores each line end in two
    //    bytes. Then close the file. A line that could not be written (a
    //    full disk, say) has left the stream failed.
    out.flush();
    const std::streamoff written = out.tellp();
    out.close();
    if (out.fail()) {
        std::cout << "File not written" << std::endl;
        return 1;
    }

    // 5. Open the file again, for reading.
    std::ifstream myfile("Test.txt");

    // 6. Stop if it could not be opened.
    if (!myfile.is_open()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }

    // 7. Read the file back line by line; print each line that is read whole,
    //    with its line end (not cut off by the end of the file), and is the
    //    row written in its place. The buffer, a string of NULs, holds the
    //    row and a NUL, for two reasons: getline stores no more than that, so
    //    no line is read more than one character past its row, whatever the
    //    file gives; and the comparison is exact, where a longer buffer would
    //    take a line holding the row, a NUL and more for the row.
    for (const auto& [name, number] : rows) {
        const std::string row = name + std::to_string(number);
        std::string line(row.size() + 1, '\0');
        if (!myfile.getline(line.data(), std::ssize(line)) || myfile.eof() || line.data() != row) {
            std::cout << "File not read" << std::endl;
            return 1;
        }
        std::cout << line.data() << '\n';
    }

    // 8. The file must end after the last row, with no read error.
    if (myfile.get() != std::ifstream::traits_type::eof() || myfile.bad()) {
        std::cout << "File not read" << std::endl;
        return 1;
    }

    // 9. And a regular file must now be the size written: on Windows a
    //    Ctrl-Z (0x1A) ends a read in text mode as the file's end would, and
    //    what another program added after it is not seen. Only a file that
    //    is not regular (a FIFO) has no size to compare; a size that cannot
    //    be read is -1, and reported.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size("Test.txt", error);
    if (error != std::errc::not_supported && std::cmp_not_equal(size, written)) {
        std::cout << "File not read" << std::endl;
        return 1;
    }

    // 10. Close the file. A close that fails after reading is not reported:
    //     what was read has been checked, so nothing is lost.
    myfile.close();

    // 11. Done, if standard output takes the lines, which are still buffered.
    return std::cout.flush() ? 0 : 1;
}
