/*
 * Moves the whole process into a fresh directory tree for the lifetime of one object and puts it
 * back afterwards. The constructor saves the current directory and XDG_CONFIG_HOME before it
 * changes them, and the destructor restores both before it deletes the tree. Both settings belong
 * to the process, so objects that overlap must nest: the last one made is the first one destroyed.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace support {

// A temporary folder that is the current directory and the configuration home for one test,
// so no test ever reads or writes the user's real parameter file.
class TempHome {
public:
    TempHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zirc-app-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // mutable string.
        root_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::create_directories(root_ / "work");
        std::filesystem::current_path(root_ / "work");
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldXdg_ = old, hadXdg_ = true;
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    ~TempHome() {
        std::filesystem::current_path(previous_);
        // The flag keeps a variable that was unset apart from one that was set but empty.
        if (hadXdg_)
            ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        // With an error_code a failed removal does not throw out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Work() const { return root_ / "work"; }
    std::filesystem::path ConfigFile() const { return root_ / "config" / "zirc" / "IRC.PRM"; }

    static void Write(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

} // namespace support
