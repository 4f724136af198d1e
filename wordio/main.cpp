// wordio: asks for a word, stores it character by character in a file through
// one stream open for both writing and reading, moves that stream back to the
// start of the file and echoes what the file holds.

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main()
{
    // 0. The standard streams go their own way, not through C's stdio: each
    //    byte then costs a stream call, not two or three calls of C's stdin
    //    and stdout. This must come before the first stream operation.
    std::ios_base::sync_with_stdio(false);

    //    With standard output closed, the file opened next would take its
    //    descriptor, and the prompt would be written into the file. Stop at
    //    once: there is nobody to tell. (Only where descriptors work so: a
    //    Windows console cannot be repositioned, and its runtime may report
    //    that in the same words as a closed stream.)
#ifndef _WIN32
    errno = 0;
    if (std::ftell(stdout) < 0 && errno == EBADF) {
        return 1;
    }
#endif

    // 1. Create the file, or empty it if it exists. out stays open, and is
    //    never written, until step 10.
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

    // 3. Read one word: leading white space is skipped, and the white space
    //    that ends the word stays unread. If input ends before any word, the
    //    word is empty. A word that could not be read whole (a read error,
    //    or memory running out as str grows) leaves std::cin bad, or, where
    //    the library reads through C's stdio, stdin in error: either way,
    //    what str holds is not the word.
    std::string str;
    std::cin >> str;
    if (std::cin.bad() || std::ferror(stdin) != 0) {
        std::cout << "Cannot read input" << std::endl;
        return 1;
    }
    //    std::cin has read ahead of the word, a buffer at a time. Where the
    //    input is a file that can be repositioned, it goes back to just after
    //    the word, as C's stdio leaves it at exit, so that whoever reads the
    //    same input next finds the rest. tellg says where that is; on a pipe
    //    or a terminal it says -1, and nothing is given back. (On Windows the
    //    position of a text input is not known exactly: never seek there.)
#ifndef _WIN32
    if (const std::streampos rest = std::cin.tellg(); rest != std::streampos(-1)) {
        std::cin.seekg(rest);
    }
#endif

    // 4. The word's length.
    const std::string::size_type len = str.size();

    // 5. Open the same file for both reading and writing. This neither
    //    creates nor empties it, and the position starts at the beginning.
    std::fstream file("demo3.txt", std::ios::in | std::ios::out);
    if (file.fail()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 6. Write the word one character at a time.
    for (std::string::size_type i = 0; i < len; ++i) {
        file.put(str[i]);
    }

    // 7. Move back to the start. This first writes out what the stream still
    //    holds, so a write that failed shows here at the latest.
    file.seekg(0);
    if (file.fail()) {
        std::cout << "Cannot write file" << std::endl;
        return 1;
    }

    // 8. Echo the file one character at a time, adding nothing, as long as
    //    it gives back the word: a byte that differs from the word's byte at
    //    that place is not printed, and neither is one past the word's end.
    //    So the echo is always a prefix of the word, and it ends however
    //    much the file would give (a device that never ends, say).
    char ch = 0;
    std::string::size_type echoed = 0;
    while (echoed < len && file.get(ch) && ch == str[echoed]) {
        std::cout << ch;
        ++echoed;
    }
    // A read error, or a file that gave back other than the word written
    // (fewer bytes, other ones, or more), is a failed round trip.
    // The message stands on a line of its own, after what was echoed.
    if (echoed != len || file.get(ch) || file.bad()) {
        std::cout << (echoed > 0 ? "\n" : "") << "Cannot read file" << std::endl;
        return 1;
    }

    // 9. Close the file. The echo left the stream at the end of the file,
    //    so its state is cleared first: what is tested is the close alone.
    //    A close can report a write that failed late (on a network file
    //    system, say).
    file.clear();
    file.close();
    if (file.fail()) {
        std::cout << (len > 0 ? "\n" : "") << "Cannot write file" << std::endl;
        return 1;
    }

    // 10. Close out, after file, and for the same reason test it, though it
    //     wrote nothing. Done if standard output takes the echo, which is
    //     still buffered.
    out.close();
    if (out.fail()) {
        std::cout << (len > 0 ? "\n" : "") << "Cannot write file" << std::endl;
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
