// The libFuzzer driver of every fuzz target: one program, bw_fuzz, started
// under the name of its target (fuzz_level_file, ... link to it; see
// CMakeLists.txt). A fault the check finds aborts with its description, so
// that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzFiles.h"

namespace {

fuzzchecks::Check gCheck = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string name = *argc > 0 ? (*argv)[0] : "";
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.compare(0, 5, "fuzz_") == 0) gCheck = fuzzchecks::find(name.substr(5));
    if (!gCheck) {
        std::fprintf(stderr, "Start this program as fuzz_<target>, a target of:");
        for (const std::string& target : fuzzchecks::targetNames()) {
            std::fprintf(stderr, " %s", target.c_str());
        }
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        gCheck(data, size);
    } catch (const fuzzfiles::Fault& fault) {
        std::fprintf(stderr, "FUZZ FAULT: %s\n", fault.what.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return 0;
}
