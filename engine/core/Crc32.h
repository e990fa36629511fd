// CRC-32 as zlib, PNG and most checksum tools compute it (reflected polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// The CRC-32 of `size` bytes; pass an earlier result as `crc` to continue it over more bytes.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace engine
