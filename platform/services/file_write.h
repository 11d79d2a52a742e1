#pragma once
// Files the game writes (settings, screenshots, sound exports) are written whole or not at
// all: a full disk, a read-only folder or a failed sync is an error, never a success with a
// file cut short under the asked name.
#include <filesystem>
#include <string>
#include <string_view>

namespace pw {

// Writes bytes into a temporary file of its own beside `file` (`<name>.tmp-<process>-<n>`),
// syncs it and renames it over `file`, so `file` holds the old bytes or all the new ones; on
// any failure the temporary is removed. Returns why it failed, empty on success.
std::string replaceFile(const std::filesystem::path& file, std::string_view bytes);

// As replaceFile for a file or a free name; into a device or a pipe already there (nothing
// may be renamed over one) the bytes are written straight in, and a failed write is reported
// all the same.
std::string writeOutputFile(const std::filesystem::path& file, std::string_view bytes);

// Writes all of bytes to an open file, through interrupted and short writes. Returns the
// errno of a failed write (ENOSPC on a full disk), 0 on success.
int writeAll(int fd, std::string_view bytes);

}  // namespace pw
