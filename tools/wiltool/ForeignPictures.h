#pragma once
// Pictures other than bitmaps for wiltool, through its picture module.

#include <filesystem>
#include <string>

#include "DIB.h"

// What the module exports.
extern "C" bool ArdentryReadForeignPicture(const char* path, const char* format,
                                           imagelib::TDIB* out, std::string* error) noexcept;

// imagelib::ForeignPictureReader through the module beside the executable, loaded on the
// first call; std::runtime_error when it cannot be loaded or cannot read the picture.
imagelib::TDIB ReadForeignPicture(const std::filesystem::path& path, const char* format);
