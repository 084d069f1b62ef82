#pragma once
// Replacing a file's contents the way an in-place save would, and no more: a file the user
// may not write is refused, a symbolic link is written through to its target, and the
// target keeps its mode, owner, group and hard links. Where the platform allows it the
// new contents are written beside the file and renamed over it, so a failure leaves the
// old file whole; where it does not (several hard links, an owner the process cannot give
// a new file, a folder that takes no new file), the prepared bytes are written in place.

#include <cstdint>
#include <filesystem>
#include <span>

namespace imagelib {

// Writes `bytes` as the contents of `path`, creating it when it does not exist.
// std::runtime_error ("Cannot create file ...", naming the file and the reason) otherwise;
// a refused file is left untouched.
void ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace imagelib
