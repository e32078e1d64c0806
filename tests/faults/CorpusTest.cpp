// Every committed fuzzing input goes through its parser and the fuzz target's property checks;
// a broken property aborts with its name and the input's path on the error stream.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// Replays stored inputs through three fuzz entry points as ordinary tests. Each target pairs a
// corpus folder with its function, and the one parameterized test feeds every file in that folder
// to it as raw bytes.
extern "C" int FuzzSettingsInput(const uint8_t* data, size_t size);
extern "C" int FuzzReplayInput(const uint8_t* data, size_t size);
extern "C" int FuzzOptionsInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

struct Target {
    // Serves as both folder name and test name suffix, so it must stay unique and free of
    // characters gtest rejects.
    const char* corpus;
    int (*run)(const uint8_t*, size_t);
};

class CorpusTest : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusTest, EveryInputKeepsTheParsersProperties) {
    const fs::path folder = fs::path(GUNSIM_FUZZ_CORPUS) / GetParam().corpus;
    // Stops here because iterating a missing folder would throw.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        // Written before the call, so an abort leaves the culprit as the last path printed.
        std::cerr << "input: " << entry.path().string() << '\n';
        GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without this, a folder with no files would pass having tested nothing.
    EXPECT_GT(inputs, 0) << "an empty corpus in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Parsers, CorpusTest,
                         ::testing::Values(Target{"settings", FuzzSettingsInput},
                                           Target{"replay", FuzzReplayInput},
                                           Target{"options", FuzzOptionsInput}),
                         [](const ::testing::TestParamInfo<Target>& param) {
                             return std::string(param.param.corpus);
                         });

}  // namespace
