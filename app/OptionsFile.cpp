#include "app/OptionsFile.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "model/ArchiveFile.h"
#include "platform/AtomicFile.h"

namespace {

// Files larger than this are not options files (the defaults take about 3 KB).
constexpr std::uintmax_t kMaxOptionsFileSize = 1024 * 1024;

}  // namespace

void readGameOptions(std::istream& in, GameOptions& options) {
    GameOptions loaded;
    {
        boost::archive::xml_iarchive archive(in);
        archive >> boost::serialization::make_nvp("GameOptions", loaded);
        // The archive checks its closing tag when it is destroyed, where a
        // failure would end the process: look at what is left first (and put
        // it back) and throw while the archive can still unwind quietly.
        const std::streampos position = in.tellg();
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static const std::regex closing(R"(^\s*</boost_serialization\s*>\s*$)");
        if (position == std::streampos(-1) || !std::regex_match(rest, closing)) {
            throw std::runtime_error("the file does not end with </boost_serialization>");
        }
        in.clear();
        in.seekg(position);
    }
    options = loaded;
}

void writeGameOptions(std::ostream& out, const GameOptions& options) {
    boost::archive::xml_oarchive archive(out);
    archive << boost::serialization::make_nvp("GameOptions", options);
}

OptionsLoadResult loadOptionsFile(const std::string& path, GameOptions& options) {
    OptionsLoadResult result;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return result;

    try {
        const std::uintmax_t size = std::filesystem::file_size(path);
        if (size > kMaxOptionsFileSize) throw std::runtime_error("the file is far too large");
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("the file cannot be opened");
        std::ostringstream content;
        content << file.rdbuf();
        // The checks every game file gets before the archive library reads
        // it (item counts it could not hold, bookkeeping it would trip over).
        const std::string fault = archivefile::findTextFault(content.str());
        if (!fault.empty()) throw std::runtime_error(fault);
        std::istringstream in(content.str());
        readGameOptions(in, options);
        return result;
    } catch (const std::exception& e) {
        result.ok = false;
        const std::string badPath = path + ".bad";
        std::filesystem::rename(path, badPath, error);
        result.mayOverwrite = !error;
        result.message = "BrindlewickApp could not read the options file '" + path +
                         "': " + e.what() + "; using the default key bindings";
        if (result.mayOverwrite) {
            result.message += ", the file was kept as '" + badPath + "'";
        } else {
            result.message += ", and the file is left as it is (" + error.message() + ")";
        }
    }
    return result;
}

void saveOptionsFile(const std::string& path, const GameOptions& options) {
    writeFileAtomically(path, [&](std::ostream& out) { writeGameOptions(out, options); });
}
