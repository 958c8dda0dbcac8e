#include "app/Params.h"

#include "app/PathUtil.h"
#include "irc/Settings.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace app {

base::String PrmDir;
base::String PrmPath = ParamFileName;

namespace {
std::string NotRead(std::string_view reason) {
    return "Settings not read: " + std::string(reason);
}
std::string NotSaved(std::string_view reason) {
    return "Settings not saved: " + std::string(reason);
}
} // namespace

namespace {

constexpr char Cr = '\r';
constexpr char Lf = '\n';
constexpr char Nul = '\0';
constexpr char CtrlZ = '\x1A';

// A cursor over the file's bytes; Ctrl-Z ends the data as the physical end does.
class ParamScanner {
public:
    explicit ParamScanner(std::string_view data) : data_(data.substr(0, data.find(CtrlZ))) {}

    bool AtEnd() const { return pos_ >= data_.size(); }

    // The characters before the next line end (LF, CR LF or CR alone) or NUL, at most 255;
    // the rest of the line is skipped, then its line end. `ended` tells whether a line end
    // closed the value rather than the end of the bytes.
    base::String ReadValue(bool& ended) {
        const std::size_t end = data_.find_first_of("\r\n", pos_);
        ended = end != std::string_view::npos;
        const std::size_t stop = ended ? end : data_.size();
        std::string_view line = data_.substr(pos_, stop - pos_);
        line = line.substr(0, line.find(Nul));
        base::String value(line);
        pos_ = stop;
        if (ended) {
            const bool crLf = data_[pos_] == Cr && pos_ + 1 < data_.size() && data_[pos_ + 1] == Lf;
            pos_ += crLf ? 2 : 1;
        }
        return value;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

// What reading the parameter file found: its bytes (at most MaxParamBytes), whether there is
// no file at all, and otherwise why it could not be read whole.
struct ParamFile {
    std::string data;
    bool missing = false;
    bool readError = false;
    std::string failure;
};

// Reads the start of the file. It is opened without waiting, so that a FIFO of that name
// cannot hold the program up, and only a regular file is taken.
ParamFile ReadParamFile(const std::string& path) {
    ParamFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.missing = errno == ENOENT;
        file.failure = std::strerror(errno);
        return file;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        file.failure = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        file.failure = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        file.failure = "not a regular file";
    } else {
        char buf[MaxParamBytes];
        while (file.data.size() < MaxParamBytes) {
            const ssize_t n = ::read(fd, buf, MaxParamBytes - file.data.size());
            if (n > 0) {
                file.data.append(buf, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                file.readError = true;
                file.failure = std::strerror(errno);
                break;
            }
        }
    }
    ::close(fd);
    return file;
}

} // namespace

ParamValues ParseParams(std::string_view data, bool readError) {
    ParamValues values;
    ParamScanner scan(data.substr(0, MaxParamBytes));
    for (base::String& value : values) {
        if (scan.AtEnd())
            break;
        bool ended = false;
        value = scan.ReadValue(ended);
        // A value cut short by a failed read is not a value: it and the rest stay empty.
        if (readError && !ended) {
            value.clear();
            break;
        }
    }
    return values;
}

std::string FormatParams(const ParamValues& values) {
    std::string out;
    for (const base::String& value : values) {
        out.append(value.view());
        out.append("\r\n");
    }
    return out;
}

void SetPrmPath(std::string_view path) {
    if (path.size() > base::String::Capacity)
        PrmPath.clear();
    else
        PrmPath = path;
}

std::string LoadParams() {
    if (PrmPath.empty())
        return NotRead(std::strerror(ENAMETOOLONG));
    const ParamFile file = ReadParamFile(PrmPath.str());
    if (file.missing)
        return {};
    if (!file.failure.empty() && !file.readError)
        return NotRead(file.failure);
    const ParamValues values = ParseParams(file.data, file.readError);
    irc::UserName = values[0];
    irc::FullName = values[1];
    irc::NickName = values[2];
    irc::IrcHost = values[3];
    return file.readError ? NotRead(file.failure) : std::string();
}

std::string SaveParams(const platform::FileWriteCalls& calls) {
    if (PrmPath.empty())
        return NotSaved(std::strerror(ENAMETOOLONG));
    const std::string folder = DirOfPath(PrmPath.view()).str();
    if (!folder.empty() && !platform::EntryExists(folder) && !platform::MakeDirectories(folder))
        return NotSaved(std::strerror(errno));
    const std::string bytes =
        FormatParams({irc::UserName, irc::FullName, irc::NickName, irc::IrcHost});
    if (const int error = platform::ReplaceFile(PrmPath.view(), bytes, calls); error != 0)
        return NotSaved(std::strerror(error));
    return {};
}

} // namespace app
