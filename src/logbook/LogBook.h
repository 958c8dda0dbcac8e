#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace logbook {

// The log files of one network: each window's lines appended to FOLDER/NETWORK/NAME.log (the
// "IRC session" window's, whose name is empty, to FOLDER/NETWORK.log), each line behind the
// local date and time it was logged at. Append only queues the line; a writer thread of its
// own writes it out at once, so a slow or full disk never holds up the event loop, and what is
// queued is written before the book is gone. Folders are made 0700 and files 0600.
class TLogBook {
public:
    TLogBook(std::string folder, std::string_view network);
    ~TLogBook();
    TLogBook(const TLogBook&) = delete;
    TLogBook& operator=(const TLogBook&) = delete;

    // Queues one line of the window named `window`, stamped with the program clock's time.
    void Append(std::string_view window, std::string_view line);
    // Waits until everything queued so far is written.
    void Flush();
    // The first failure since the last call ("" when none): a file that could not be made or
    // written (each file only the first time, however often it is tried again), or lines
    // dropped because the disk did not keep up.
    std::string TakeProblem();

    // The file that a window's lines go to.
    std::string PathFor(std::string_view window) const;

    // Queued bytes beyond which further lines are dropped (and counted) until the writer has
    // caught up.
    static constexpr std::size_t MaxQueuedBytes = 4 << 20;

private:
    struct TRecord {
        std::string path;
        std::string text;
    };

    void WriterLoop();
    void Write(const TRecord& record);
    int FileFor(const std::string& path);
    void NoteProblem(const std::string& path, std::string problem);

    const std::string folder_;
    const std::string network_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<TRecord> queue_;
    std::size_t queuedBytes_ = 0;
    std::uint64_t dropped_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    std::string problem_;

    // Only the writer thread touches the open files and the files that failed.
    std::map<std::string, int> files_;
    std::set<std::string> failed_;
    std::thread writer_;
};

// The book the windows log to, or nullptr while logging is off. Program-wide, installed by the
// application for as long as it lives; not owned.
TLogBook* logBook();
void installLogBook(TLogBook* book);

// $XDG_STATE_HOME/zirc/logs, or ~/.local/state/zirc/logs when that is unset or not absolute.
std::string DefaultLogFolder();

} // namespace logbook
