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
    // Windows matches file names without regard to case, so "test.txt" names
    // the file just written as "Test.txt". Where case matters, "test.txt"
    // would be some other file, so the reader uses the writer's name.
#ifdef _WIN32
    const char* const read_name = "test.txt";
#else
    const char* const read_name = "Test.txt";
#endif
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

    // 5. Open the file again, for reading.
    std::ifstream myfile(read_name);

    // 6. Stop if it could not be opened.
    if (!myfile.is_open()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }

    // 7. Print the file line by line. getline drops each line feed, so one is
    //    put back; the loop ends at the end of the file or on a read error.
    std::string line;
    std::size_t count = 0;
    while (std::getline(myfile, line)) {
        std::cout << line << '\n';
        ++count;
    }
    // A read error, or a file that gave back other than the lines written
    // (one that discards what it is given, say), is a failed round trip.
    if (myfile.bad() || count != std::size(rows)) {
        std::cout << "File not read" << std::endl;
        return 1;
    }
    myfile.close();

    // 8. Done. The lines printed are still buffered: if standard output
    //    cannot take them, that is a failure too.
    return std::cout.flush() ? 0 : 1;
}
