// libsndfile gives every Ogg stream a random serial number; rewriting it to a
// fixed one makes each build write the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace synth {

// Sets the serial number of every Ogg page in the file and fixes the page
// checksums; throws if the file is not a plain sequence of Ogg pages.
void stampOggSerial(const std::string& path, std::uint32_t serial);

}  // namespace synth
