/*
 * Answers with the POSIX path style, with no run-time detection.
 */
#include "platform/path_style.h"

namespace rvb::platform {

PathStyle native_path_style() { return PathStyle::posix; }

}  // namespace rvb::platform
