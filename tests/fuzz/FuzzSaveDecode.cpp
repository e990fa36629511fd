// Fuzz target: the save decoder. Whatever the bytes, decoding ends with an error or a record the
// game can use, and that record survives an encode and a decode unchanged.
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/SaveFile.h"
#include "tests/fuzz/FuzzSupport.h"

using StandardAssets::SaveData;
using StandardAssets::SaveFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SaveFile::DecodeResult decoded = SaveFile::Decode(std::span(data, size));
    if (!decoded.data) {
        fuzz::Check(!decoded.error.empty(), "an undecodable file without a reason");
        return 0;
    }
    fuzz::Check(decoded.error.empty(), "a decoded file with an error");
    for (const SaveData::Member& member : SaveData::Members()) {
        if (member.kind == SaveData::Kind::Int32) {
            fuzz::Check(SaveData::InRange(member, (*decoded.data).*(member.intField)),
                        std::string(member.name) + " out of range after decoding");
        }
    }
    const SaveFile::DecodeResult again = SaveFile::Decode(SaveFile::Encode(*decoded.data));
    fuzz::Check(again.data && *again.data == *decoded.data && again.warnings.empty(),
                "a decoded record does not survive encoding: " + again.error);
    return 0;
}
