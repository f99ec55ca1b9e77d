// Starts libvips once for the process, before the first image is touched.
#pragma once

namespace kestrow::host {

// Safe to call any number of times. Also turns off libvips's cache of
// operations, so that a file read twice is read afresh.
void StartVips();

}  // namespace kestrow::host
