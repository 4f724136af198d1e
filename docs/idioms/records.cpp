// records.cpp: an array of records written and read back as raw bytes
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>

// Three of these go to the file as one block of 24 bytes, in the host's own layout and byte order,
// and are read back by the same definition, so changing a field changes the file format.
struct Record {
    std::int32_t id;
    std::int32_t count;
};

int main()
{
    const std::array<Record, 3> records{{{1, 40}, {2, 300}, {3, -1}}};
    std::ofstream out("records.bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(records.data()), sizeof records);
    out.close();
    std::array<Record, 3> back{};
    std::ifstream in("records.bin", std::ios::binary);
    // Closing has flushed the block, so a late write error counts too; a read of fewer than 24
    // bytes sets failbit.
    if (!out || !in.read(reinterpret_cast<char*>(back.data()), sizeof back)) {
        std::cout << "records.bin not written or not read" << std::endl;
        return 1;
    }
    for (const Record& record : back) {
        std::cout << record.id << ": " << record.count << '\n';
    }
}
