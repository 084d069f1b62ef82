#pragma once
// pxlib, an independent reader of the format, as a check of ours: tests only.
#include <filesystem>

// Every field of every record as both readers see them must agree; the fields pxlib cannot
// read (memos and blobs, whose .MB it reads unreliably) are compared only for NULL.
void CompareWithPxlib(const std::filesystem::path& table);
