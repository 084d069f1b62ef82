#pragma once
// A library written anew in another layout or colour depth: every entry's picture and offsets,
// in the same order, slots that shared an entry sharing it again. 256 colours to 65536 is
// exact (each palette colour to its 5-6-5 value); 65536 to 256 takes each colour's nearest
// palette colour. Blank entries stay blank.

#include <atomic>
#include <filesystem>
#include <optional>

#include "ColorTable.h"
#include "ExportRange.h"
#include "mywil.h"

namespace libedit {

struct ConvertOptions {
  int fileType = 0;
  std::optional<int32_t> colors;  // 256 or 65536; unset: the source's, as the layout allows
  std::optional<imagelib::ColorTable> palette;  // for 256 colours; unset: see PaletteFor
  bool replace = false;                         // an existing DEST is replaced only when set
};

struct ConvertResult {
  bool ok = true;
  bool destExists = false;  // refused because DEST exists and `replace` was not set
  int entries = 0;
  filesafe::Message error;
  filesafe::Message warning;  // written, but with something the user should know
};

// Whether a name is read as a .wis library (it ends in ".wis").
bool NamesWisLibrary(const std::filesystem::path& p);
// The palette of "Hair.wil" beside a .wis library, the one its readers take; none when there
// is no Hair.wil there.
std::optional<imagelib::ColorTable> HairPaletteBeside(const std::filesystem::path& wis);

// Whether DEST (or its index) is there already, so a caller asks before replacing it.
bool ConvertTargetExists(const std::filesystem::path& dest);

// Converts the open library `src` into DEST. Refuses to write over the source (or its index),
// a .wis layout under a name that does not end in ".wis" and the other layouts under one
// that does. The palette of a 256-colour result: a .wis file's is the one of "Hair.wil"
// beside it (the only one its readers use), else the one given, else the source's own when it
// has 256 colours, else the system palette.
ConvertResult ConvertLibrary(imagelib::TWIL& src, const std::filesystem::path& dest,
                             const ConvertOptions& options, const Progress& progress = {},
                             const std::atomic<bool>* stop = nullptr);

}  // namespace libedit
