#include "platform/FreedMemory.h"

#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace FreedMemory {

long residentKiB() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    long pages = 0;
    long resident = -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(statm);
    if (resident < 0) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long giveBack() {
#if defined(__GLIBC__)
    const long before = residentKiB();
    // Not only the top: glibc gives back every whole free page inside the
    // heap as well.
    malloc_trim(0);
    const long after = residentKiB();
    if (before < 0 || after < 0 || after >= before) return 0;
    return before - after;
#else
    return 0;
#endif
}

}  // namespace FreedMemory
