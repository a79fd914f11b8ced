/*
 * Makes a uniquely named folder under the system's temporary folder and removes it again, ignoring
 * errors, since a destructor must not throw.
 */
#include "tests/support/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>

namespace wrenly {

TemporaryFolder::TemporaryFolder() {
    std::string name = std::filesystem::canonical(std::filesystem::temp_directory_path()) / "wrenly-XXXXXX";
    if (!mkdtemp(name.data()))
        throw FileError("create", name, errno);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace wrenly
