#include "ForeignPictures.h"

#include <dlfcn.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

using Reader = decltype(&ArdentryReadForeignPicture);

// Beside wiltool in the build tree; in its own folder where it is installed.
fs::path ModulePath() {
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path beside = bin / "wiltool-pictures.so";
  return fs::exists(beside) ? beside : bin / WILTOOL_MODULE_FROM_BIN / "wiltool-pictures.so";
}

Reader LoadReader() {
  const fs::path module = ModulePath().lexically_normal();
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* symbol = handle ? ::dlsym(handle, "ArdentryReadForeignPicture") : nullptr;
  if (!symbol) {
    const char* why = ::dlerror();
    throw std::runtime_error("pictures other than bitmaps need " + module.string() + ": " +
                             (why ? why : "it cannot be loaded"));
  }
  // Never unloaded: pictures it made free their pixels through its code.
  return reinterpret_cast<Reader>(symbol);
}

}  // namespace

imagelib::TDIB ReadForeignPicture(const fs::path& path, const char* format) {
  static const Reader reader = LoadReader();
  imagelib::TDIB picture;
  std::string error;
  if (!reader(path.c_str(), format, &picture, &error)) throw std::runtime_error(error);
  return picture;
}
