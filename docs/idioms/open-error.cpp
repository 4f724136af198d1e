// open-error.cpp: why an open failed, from errno and from the exception's code
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

// Tries to open the named file twice, first reading the cause of a failure from errno, then from
// the exception of a stream told to throw.
int main(int argc, char* argv[])
{
    const char* name = argc > 1 ? argv[1] : "missing.txt";
    // A successful call need not reset errno, so an older value could otherwise be printed as the
    // cause.
    errno = 0;
    std::ifstream in(name);
    if (in.is_open()) {
        std::cout << name << " opened" << std::endl;
        return 0;
    }
    std::cout << "errno " << errno << ": " << std::strerror(errno) << '\n';
    std::ifstream thrower;
    // Set before the open, while the stream is still good; set on a stream already failed, it
    // would throw here, outside the try.
    thrower.exceptions(std::ios::failbit);
    try {
        thrower.open(name);
    } catch (const std::ios::failure& failure) {
        const std::error_code code = failure.code();
        std::cout << code.category().name() << ' ' << code.value() << ": " << code.message()
                  << std::endl;
    }
    return 1;
}
