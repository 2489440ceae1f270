// A program saving the game's files is killed at random moments; every file
// must then be the whole old or the whole new version, read by the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "BuildPaths.h"
#include "SaveRound.h"
#include "model/Level.h"
#include "platform/UserDataFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const char* const baseLevel = BW_BINARY_DIR "/levels/TutorialLevel.level";

// Starts the writer at round first; returns once it has said it is writing.
pid_t startWriter(int first) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    const std::string firstText = std::to_string(first);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(BW_SAVEROUND_WRITER, BW_SAVEROUND_WRITER, baseLevel, firstText.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char line[8] = {};
    const ssize_t got = pid > 0 ? ::read(pipeEnds[0], line, sizeof line - 1) : -1;
    ::close(pipeEnds[0]);
    if (got < 5 || std::string(line, 5) != "ready") {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return -1;
    }
    return pid;
}

const std::vector<std::string> dataFolders() {
    return {getUserDataFolder(), getSavesFolder(), getLevelsFolder(), getElementsFolder()};
}

// The writer's temporary files, made to look as old as a previous session's.
int ageLeftovers() {
    int found = 0;
    for (const std::string& folder : dataFolders()) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().front() == '.') {
                fs::last_write_time(entry.path(),
                                    fs::file_time_type::clock::now() - std::chrono::minutes(5));
                ++found;
            }
        }
    }
    return found;
}

int hiddenFilesLeft() {
    int left = 0;
    for (const std::string& folder : dataFolders()) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            left += entry.path().filename().string().front() == '.' ? 1 : 0;
        }
    }
    return left;
}

// The bytes of each file of a round as the game writes them into an empty
// data folder of their own: after a kill every file must be exactly one of
// them, not merely readable.
struct RoundBytes {
    std::string game, level, prototype, options;
};

class ReferenceRounds {
public:
    explicit ReferenceRounds(const Level& base)
        : base(base),
          folder(
              (fs::temp_directory_path() / ("bw-killsave-reference-" + std::to_string(::getpid())))
                  .string()) {}
    ~ReferenceRounds() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    const RoundBytes& of(int n) {
        const auto known = made.find(n);
        if (known != made.end()) return known->second;
        const char* real = std::getenv("XDG_DATA_HOME");
        const std::string realFolder = real ? real : "";
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        fs::remove_all(getUserDataFolder());
        createUserDataFolders();
        saveround::write(n, base);
        RoundBytes bytes{bwtest::readFile(saveround::savePath()),
                         bwtest::readFile(saveround::levelPath()),
                         bwtest::readFile(saveround::prototypePath()),
                         bwtest::readFile(saveround::optionsPath())};
        if (real) {
            ::setenv("XDG_DATA_HOME", realFolder.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        return made[n] = bytes;
    }

private:
    const Level& base;
    const std::string folder;
    std::map<int, RoundBytes> made;
};

// Whether the file is byte for byte the one of the round it reads as.
::testing::AssertionResult isWholeFileOfRound(const char* what, const std::string& path,
                                              const std::string& expected, int round) {
    const std::string found = bwtest::readFile(path);
    if (found == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " '" << path << "' reads as round " << round << " but is not that round's "
           << "whole file: " << found.size() << " bytes instead of " << expected.size();
}

}  // namespace

TEST(KilledWhileSaving, EveryFileIsTheWholeOldOrNewVersionAfterEachOfAHundredKills) {
    fs::remove_all(getUserDataFolder());
    createUserDataFolders();
    const std::unique_ptr<Level> base = Level::load(baseLevel);
    saveround::write(0, *base);
    ReferenceRounds reference(*base);

    std::mt19937 random(20261209);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    int settled = 0, interruptedRounds = 0, leftovers = 0, roundsWritten = 0;
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE("kill " + std::to_string(trial + 1));
        const pid_t writer = startWriter(settled + 1);
        ASSERT_GT(writer, 0) << "the writer did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        saveround::Found found;
        try {
            found = saveround::read();
        } catch (const std::exception& e) {
            FAIL() << "a file could not be read after the kill: " << e.what();
        }
        // Written in this order: each file holds the round before the one
        // being written, or that one.
        const int newest = found.game, oldest = found.options;
        EXPECT_GE(oldest, settled);
        EXPECT_LE(newest - oldest, 1);
        EXPECT_GE(found.game, found.level);
        EXPECT_GE(found.level, found.prototype);
        EXPECT_GE(found.prototype, found.options);
        EXPECT_TRUE(isWholeFileOfRound("the saved game", saveround::savePath(),
                                       reference.of(found.game).game, found.game));
        EXPECT_TRUE(isWholeFileOfRound("the level", saveround::levelPath(),
                                       reference.of(found.level).level, found.level));
        EXPECT_TRUE(isWholeFileOfRound("the prototype", saveround::prototypePath(),
                                       reference.of(found.prototype).prototype, found.prototype));
        EXPECT_TRUE(isWholeFileOfRound("the options", saveround::optionsPath(),
                                       reference.of(found.options).options, found.options));
        if (newest != oldest) ++interruptedRounds;
        roundsWritten += newest - settled;
        // The game's next start clears what a killed save left behind.
        leftovers += ageLeftovers();
        createUserDataFolders();
        EXPECT_EQ(hiddenFilesLeft(), 0);

        // The next writer starts from a whole round.
        if (newest != oldest) saveround::write(newest, *base);
        settled = newest;
    }
    std::printf(
        "100 kills: %d rounds written, %d kills between the files of a round, "
        "%d temporary files left behind (cleared at the next start)\n",
        roundsWritten, interruptedRounds, leftovers);
    // The kills must land while the writer writes, or the test shows nothing.
    EXPECT_GT(interruptedRounds, 10);
}
