// Inputs that once crashed the game or its tools, or were handled wrongly,
// found by the fuzz targets (fuzz/): each file tests/fuzzcases/<target>/ is
// read through the same check the target runs, and the bundled seed files of
// fuzz/corpus/<target>/ as well. "refused-*" cases must get a clear error,
// "accepted-*" cases and every seed must be read, and nothing may fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzFiles.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    std::string target;
    fs::path file;
};

std::vector<Case> filesIn(const std::string& root) {
    std::vector<Case> cases;
    for (const std::string& target : fuzzchecks::targetNames()) {
        const fs::path folder = fs::path(root) / target;
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) cases.push_back({target, file});
    }
    return cases;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the target's check says of the file; a fault fails the test.
std::string run(const Case& c) {
    const std::string bytes = readAll(c.file);
    const fuzzchecks::Check check = fuzzchecks::find(c.target);
    EXPECT_NE(check, nullptr) << c.target;
    if (!check) return "";
    try {
        return check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const fuzzfiles::Fault& fault) {
        ADD_FAILURE() << c.file << ": " << fault.what;
        return "";
    }
}

TEST(FuzzCasesTest, EveryTargetHasSeeds) {
    const std::vector<Case> seeds = filesIn(BW_FUZZ_SEEDS);
    for (const std::string& target : fuzzchecks::targetNames()) {
        EXPECT_TRUE(std::any_of(seeds.begin(), seeds.end(),
                                [&](const Case& c) { return c.target == target; }))
            << "no seeds for " << target;
    }
}

TEST(FuzzCasesTest, EverySeedIsReadAndWrittenBack) {
    for (const Case& seed : filesIn(BW_FUZZ_SEEDS)) {
        EXPECT_EQ(run(seed), "") << seed.file;
    }
}

TEST(FuzzCasesTest, EveryFoundCaseGetsAClearErrorOrIsRead) {
    const std::vector<Case> cases = filesIn(BW_FUZZ_CASES);
    EXPECT_FALSE(cases.empty());
    for (const Case& c : cases) {
        const std::string name = c.file.filename().string();
        const std::string outcome = run(c);
        if (name.rfind("refused-", 0) == 0) {
            EXPECT_NE(outcome, "") << c.file << " was read, but must be refused";
        } else if (name.rfind("accepted-", 0) == 0) {
            EXPECT_EQ(outcome, "") << c.file << " must be read";
        } else {
            ADD_FAILURE() << c.file << ": a case's name begins with refused- or accepted-";
        }
    }
}

}  // namespace
