// What every controller read from a file needs: the element it drives. A file
// that names none is refused as a damaged file, in words that say which
// controller and what it lacks ("a PickupController without its pickup").
#pragma once

#include <boost/archive/archive_exception.hpp>

inline void requireLoadedElement(const void* element, const char* whatIsMissing) {
    if (!element) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                                whatIsMissing);
    }
}
