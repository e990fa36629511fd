// Encoding and decoding the 610-byte save record, and decoding a damaged one (the error path).
#include <benchmark/benchmark.h>

#include "data/SaveFile.h"

namespace {

using StandardAssets::SaveData;
using StandardAssets::SaveFile;

// The three benchmarks share this record, so encoding and both decodes work on the same field
// values.
SaveData PlayedRecord() {
    SaveData data;
    data.level = 37;
    data.coins = 1250;
    data.tutBlue = data.tutYellow = data.privacyPolicyAccepted = true;
    return data;
}

void BM_SaveEncode(benchmark::State& state) {
    const SaveData data = PlayedRecord();
    for (auto _ : state) {
        auto bytes = SaveFile::Encode(data);
        // Makes the result count as used, so the optimiser cannot drop the encoding being timed.
        benchmark::DoNotOptimize(bytes.data());
    }
    // Encodes once more after the timed loop, so reading the size adds nothing to the measurement.
    state.counters["bytes"] = static_cast<double>(SaveFile::Encode(data).size());
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kNanosecond);

void BM_SaveDecode(benchmark::State& state) {
    // Encoded once before the loop, so that only Decode is timed.
    const auto bytes = SaveFile::Encode(PlayedRecord());
    for (auto _ : state) {
        auto decoded = SaveFile::Decode(bytes);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_SaveDecode)->Unit(benchmark::kNanosecond);

void BM_SaveDecodeTruncated(benchmark::State& state) {
    auto bytes = SaveFile::Encode(PlayedRecord());
    // Cuts the tail off: a 610-byte record keeps its first 590 bytes. The encoding must be at
    // least 20 bytes long, or the unsigned subtraction wraps.
    bytes.resize(bytes.size() - 20);
    for (auto _ : state) {
        auto decoded = SaveFile::Decode(bytes);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_SaveDecodeTruncated)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
