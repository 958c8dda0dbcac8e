#include "app/Params.h"

#include "app/PathUtil.h"
#include "irc/Settings.h"
#include "platform/Files.h"
#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace app {

base::String PrmDir;
base::String PrmPath = ParamFileName;

namespace {

constexpr char Cr = '\r';
constexpr char Lf = '\n';
constexpr char CtrlZ = '\x1A';

// A cursor over the file's bytes; Ctrl-Z ends the data as the physical end does.
class ParamScanner {
public:
    explicit ParamScanner(std::string_view data) : data_(data.substr(0, data.find(CtrlZ))) {}

    bool AtEnd() const { return pos_ >= data_.size(); }

    // The characters before the next CR, at most 255; the rest of a longer line is skipped,
    // then the CR and one LF right after it. A lone LF is part of the value. `ended` tells
    // whether a CR closed the value rather than the end of the bytes.
    base::String ReadValue(bool& ended) {
        const std::size_t cr = data_.find(Cr, pos_);
        ended = cr != std::string_view::npos;
        const std::size_t end = ended ? cr : data_.size();
        base::String value(data_.substr(pos_, end - pos_));
        pos_ = end;
        if (ended) {
            ++pos_;
            if (pos_ < data_.size() && data_[pos_] == Lf)
                ++pos_;
        }
        return value;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

// The whole file, and whether a read failed before its end. A directory or other entry that
// is not a regular file counts as a file that cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& data, bool& readError) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buf[4096];
    readError = false;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            readError = true;
            break;
        }
    }
    ::close(fd);
    return true;
}

} // namespace

ParamValues ParseParams(std::string_view data, bool readError) {
    ParamValues values;
    ParamScanner scan(data);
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

void LoadParams() {
    if (PrmPath.empty())
        return;
    std::string data;
    bool readError = false;
    if (!ReadWholeFile(PrmPath.str(), data, readError))
        return;
    const ParamValues values = ParseParams(data, readError);
    irc::UserName = values[0];
    irc::FullName = values[1];
    irc::NickName = values[2];
    irc::IrcHost = values[3];
}

void SaveParams() {
    if (PrmPath.empty())
        return;
    const base::String folder = DirOfPath(PrmPath.view());
    if (!folder.empty() && !platform::EntryExists(folder.view()))
        platform::MakeDirectories(folder.view());
    const int fd = ::open(PrmPath.str().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    platform::WriteAll(fd,
                       FormatParams({irc::UserName, irc::FullName, irc::NickName, irc::IrcHost}));
    ::close(fd);
}

} // namespace app
