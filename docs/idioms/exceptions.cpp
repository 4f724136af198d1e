// exceptions.cpp: a stream asked to throw on failure with exceptions()
#include <fstream>
#include <iostream>

int main(int argc, char* argv[])
{
    std::ifstream in;
    in.exceptions(std::ios::failbit | std::ios::badbit);
    try {
        in.open(argc > 1 ? argv[1] : "numbers.txt");
        int number = 0;
        in >> number;
        std::cout << "read " << number << '\n';
    } catch (const std::ios::failure& failure) {
        std::cout << "caught: " << failure.what() << std::endl;
        return 1;
    }
}
