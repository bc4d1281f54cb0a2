// PNG files of what is on screen (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// RGBA8 pixels, rows top to bottom. Returns false (with a line on stderr) if the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Reads back the current framebuffer's (0, 0, width, height) as top-to-bottom RGBA8.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

}  // namespace desktop
