// linesio: writes three employee lines to a text file with formatted output,
// then reads the file back line by line and prints it.

#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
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

    // 4. Close the file. A line that could not be written (a full disk, say)
    //    has left the stream failed.
    out.close();
    if (out.fail()) {
        std::cout << "File not written" << std::endl;
        return 1;
    }

    // 5. Open the file again, for reading, by the name it was written as.
    //    Where names match without regard to case, "test.txt" would be the
    //    same file; where case matters, it would be some other file.
    std::ifstream myfile("Test.txt");

    // 6. Stop if it could not be opened.
    if (!myfile.is_open()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }

    // 7. Read the file back line by line. A line is printed only if it is
    //    the row written in its place, ended by its line end (getline drops
    //    the line feed, so one is put back); reading stops at the first line
    //    that is not. So what is printed has made the round trip, and it
    //    ends however much the file would give.
    std::string line;
    std::size_t matched = 0;
    while (matched < std::size(rows) && std::getline(myfile, line) && !myfile.eof() &&
           line == rows[matched].first + std::to_string(rows[matched].second)) {
        std::cout << line << '\n';
        ++matched;
    }
    // Fewer lines, other lines, or more (the next read must find the end of
    // the file), or a read error: the round trip failed.
    if (matched != std::size(rows) || myfile.get() != std::ifstream::traits_type::eof() ||
        myfile.bad()) {
        std::cout << "File not read" << std::endl;
        return 1;
    }
    myfile.close();

    // 8. Done. The lines printed are still buffered: if standard output
    //    cannot take them, that is a failure too.
    return std::cout.flush() ? 0 : 1;
}
