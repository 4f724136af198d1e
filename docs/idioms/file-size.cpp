// file-size.cpp: a file's size, from seekg and tellg and from std::filesystem
#include <filesystem>
#include <fstream>
#include <iostream>

int main()
{
    std::ifstream in("notes.txt", std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    std::error_code error;
    const std::uintmax_t file_size = std::filesystem::file_size("notes.txt", error);
    if (size < 0 || error) {
        std::cout << "Cannot size notes.txt" << std::endl;
        return 1;
    }
    std::cout << "tellg " << size << ", file_size " << file_size << '\n';
}
