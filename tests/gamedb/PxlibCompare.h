#pragma once
// pxlib, an independent reader of the format, as a check of ours: tests only.
#include <filesystem>
extern "C" {
#include <paradox.h>
}

// Every field of every record as both readers see them must agree; the fields pxlib cannot
// read (memos and blobs, whose .MB it reads unreliably) are compared only for NULL.
void CompareWithPxlib(const std::filesystem::path& table);

// Frees a record PX_retrieve_record gave, with its `fields` values.
void FreePxRecord(pxdoc_t* doc, pxval_t** values, int fields);
