#pragma once
// The catalog of the UI built into this executable, with the build settings'
// API origin and nonce placeholders.

#include "assets/catalog.h"

namespace rvb::assets {

const Catalog& app_catalog();

}  // namespace rvb::assets
