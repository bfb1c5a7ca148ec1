// The one entry point of the benchmark program; each bench/*.cpp registers its figures.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/png/PngCodec.h"
#include "engine/render/ImageCodec.h"

int main(int argc, char** argv) {
    engine::setImageCodec(std::make_unique<engine::PngCodec>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
