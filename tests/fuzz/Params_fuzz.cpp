// Loads a parameter file of any content. The four settings must be what the parser makes of
// the bytes, each within a short string, and writing them back and reading again must give
// the same four values.
#include "app/Params.h"
#include "fuzz/FuzzCheck.h"
#include "irc/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using fuzz::Require;

namespace {

// A private folder for the one parameter file the runs share, removed when the fuzzer exits.
class TempFolder {
public:
    TempFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/zirc-fuzz-XXXXXX";
        Require(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
        file_ = path_ + "/" + std::string(app::ParamFileName);
    }
    ~TempFolder() {
        ::unlink(file_.c_str());
        ::rmdir(path_.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& File() const { return file_; }

private:
    std::string path_;
    std::string file_;
};

void WriteFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        Require(n > 0);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

app::ParamValues Settings() {
    return {irc::UserName, irc::FullName, irc::NickName, irc::IrcHost};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WriteFile(folder.File(), bytes);
    app::SetPrmPath(folder.File());
    Require(app::PrmPath.view() == folder.File());

    irc::ResetSettings();
    app::LoadParams();
    const app::ParamValues loaded = Settings();
    Require(loaded == app::ParseParams(bytes));
    for (const base::String& value : loaded)
        Require(value.view().find_first_of(std::string_view("\r\n\0", 3)) ==
                std::string_view::npos);

    // What the setup dialog saves must load back unchanged.
    Require(app::SaveParams().empty());
    irc::ResetSettings();
    app::LoadParams();
    Require(Settings() == loaded);
    return 0;
}
