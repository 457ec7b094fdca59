// The loader's view of the file system and the dynamic loader, Linux form.
#pragma once

#include <cstddef>

namespace rvn::vml::platform {

inline constexpr size_t kPathSize = 4096;

// The path of the image holding the code at addr as the dynamic loader
// knows it. False when the loader cannot tell; a true result may still give
// a null or empty path, when the image has no file name of its own.
bool image_path(const void* addr, const char** path);

// The running executable's path, NUL-terminated in buffer (kPathSize
// bytes). False when the system cannot tell or the path does not fit.
bool executable_path(char* buffer);

// The canonical absolute form of path into buffer (kPathSize bytes).
bool canonical_path(const char* path, char* buffer);

}  // namespace rvn::vml::platform

namespace rvn::vml {
// True once loading the kernel library has failed and an exit handler
// returned: the library will not be tried again in this process.
bool kernel_library_failed();
}  // namespace rvn::vml
