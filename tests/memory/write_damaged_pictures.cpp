// Writes the damaged pictures of support/damaged_pictures.h that load (those refused are left
// out) into a folder, each named by its description (as a test case is) with its kind's
// extension, for the memory check that converts them under valgrind.
//   write_damaged_pictures FOLDER

#include "platform/system/file_system.h"
#include "support/case_names.h"
#include "support/damaged_pictures.h"
#include "support/test_pictures.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    using namespace velmora::testing;
    if (argc != 2) {
        std::cerr << "usage: write_damaged_pictures FOLDER\n";
        return 2;
    }
    try {
        for (const DamagedPicture& damaged : damagedWebpExifIccPictures()) {
            if (damaged.refusal != nullptr) continue;
            const Bytes file = damaged.file();
            writeFileBytes(std::string(argv[1]) + "/" + caseNameFor(damaged.description) + "." +
                               extensionOf(damaged.kind),
                           std::string(file.begin(), file.end()));
        }
    } catch (const std::exception& error) {
        std::cerr << "write_damaged_pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
