// wordio: asks for a word, stores it character by character in a file through
// one stream open for both writing and reading, moves that stream back to the
// start of the file and echoes what the file holds.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

int main()
{
    // 1. Create the file, or empty it if it exists. out is never written.
    std::ofstream out("demo3.txt", std::ios::out | std::ios::trunc);
    if (out.fail()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 2. Prompt, flushed so that it shows before the program waits. If it
    //    cannot be shown, there is nobody to ask.
    if (!(std::cout << "Enter a string" << std::endl)) {
        return 1;
    }

    // 3. Read one word; white space before it is skipped, after it unread.
    //    With the standard streams synchronised with C's stdio, as they come,
    //    a standard input that cannot be read (a directory) leaves
    //    std::cin.bad() false: the error shows on C's stdin alone.
    std::string str;
    std::cin >> str;
    if (std::cin.bad() || std::ferror(stdin) != 0) {
        std::cout << "Cannot read input" << std::endl;
        return 1;
    }

    // 4. The word's length.
    const std::string::size_type len = str.size();

    // 5. Open the same file for reading and writing: neither created nor
    //    emptied, with the position at its start.
    std::fstream file("demo3.txt", std::ios::in | std::ios::out);
    if (file.fail()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 6. Write the word one character at a time.
    for (std::string::size_type i = 0; i < len; ++i) {
        file.put(str[i]);
    }

    // 7. Move back to the start: a stream that has written must be flushed
    //    or repositioned before it reads. This does both: it writes out what
    //    the stream still holds.
    file.seekg(0);
    if (file.fail()) {
        std::cout << "Cannot write file" << std::endl;
        return 1;
    }

    // 8. Echo the file one character at a time while it gives back the word,
    //    then it must end. A message goes on a line of its own.
    char ch = 0;
    std::string::size_type echoed = 0;
    while (echoed < len && file.get(ch) && ch == str[echoed]) {
        std::cout << ch;
        ++echoed;
    }
    if (echoed != len || file.get(ch) || file.bad()) {
        std::cout << (echoed > 0 ? "\n" : "") << "Cannot read file" << std::endl;
        return 1;
    }

    // 9. And a regular file must now hold the word alone, len bytes: on
    //    Windows a Ctrl-Z (0x1A) ends the read as the file's end would. Only
    //    a file that is not regular (a device) has no size to compare; a
    //    size that cannot be read is -1, and reported.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size("demo3.txt", error);
    if (error != std::errc::not_supported && size != len) {
        std::cout << (echoed > 0 ? "\n" : "") << "Cannot read file" << std::endl;
        return 1;
    }

    // 10. Close file, then out. A close can report a write that failed late;
    //     the echo left file at its end, so its state is cleared first.
    file.clear();
    file.close();
    out.close();
    if (file.fail() || out.fail()) {
        std::cout << (echoed > 0 ? "\n" : "") << "Cannot write file" << std::endl;
        return 1;
    }

    // 11. Done, if standard output takes the echo, which is still buffered.
    return std::cout.flush() ? 0 : 1;
}
