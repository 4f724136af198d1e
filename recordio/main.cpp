// recordio: writes one fixed-size employee record to a file in binary mode as
// raw bytes, reads the bytes back into the record and prints its two fields.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>

int main()
{
    // The record, stored in the file byte for byte as it lies in memory.
    struct employee {
        char name[40]; // NUL-terminated, at most 39 characters
        std::int32_t emp_id;
    };
    // The file format is these 44 bytes; refuse to build a program that
    // would write another one.
    static_assert(sizeof(employee) == 44, "employee must be 44 bytes");
    static_assert(offsetof(employee, emp_id) == 40, "emp_id must be at offset 40");
    static_assert(std::endian::native == std::endian::little,
                  "emp_id is stored little-endian: this host is not");

    // The file lies in the root folder of drive C. A system without drive
    // letters has no such folder; there it lies in the working directory.
#ifdef _WIN32
    const char* const path = "C:\\demo3.txt";
#else
    const char* const path = "demo3.txt";
#endif

    // 1. Fill the record. The bytes of the name after its NUL are zero, so
    //    every run writes the same 44 bytes.
    employee emp1{"Kalde", 1022};

    // 2. Create the file, or empty it if it exists; binary, so no byte is
    //    changed on the way.
    std::ofstream out(path, std::ios::out | std::ios::binary);

    // 3. Stop if it could not be opened.
    if (out.fail()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 4. Write the record in one block.
    out.write(reinterpret_cast<const char*>(&emp1), sizeof emp1);

    // 5. Close the file. Closing writes out the block, so a failed write
    //    shows here at the latest.
    out.close();
    if (out.fail()) {
        std::cout << "Cannot write file" << std::endl;
        return 1;
    }

    // 6. Open the file again, for reading.
    std::ifstream in(path, std::ios::in | std::ios::binary);

    // 7. Stop if it could not be opened.
    if (in.fail()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 8. Read the record back in one block, into the same record, and
    //    compare it with the record as written; the next read must find the
    //    end of the file. Fewer bytes, other bytes or more, or a read error:
    //    that is no round trip, so nothing of it is printed.
    const employee written = emp1;
    if (!in.read(reinterpret_cast<char*>(&emp1), sizeof emp1) ||
        std::memcmp(&emp1, &written, sizeof emp1) != 0 ||
        in.get() != std::ifstream::traits_type::eof() || in.bad()) {
        std::cout << "Cannot read file" << std::endl;
        return 1;
    }

    // 9. Print the name: the compare has shown that it ends in its NUL.
    std::cout << emp1.name << std::endl;

    // 10. Print the number, with no line end after it.
    std::cout << emp1.emp_id;

    // 11. Close the file. Done, if standard output took all of it.
    in.close();
    return std::cout.flush() ? 0 : 1;
}
