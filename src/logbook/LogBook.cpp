/*
 * Writes the windows' lines to log files on a thread of its own. Append builds the finished record
 * on the caller's thread and queues it under mutex_; WriterLoop swaps the whole queue out and
 * writes it with the lock released, so callers do not wait for the disk. Problems go the other
 * way: the writer notes one in problem_ and TakeProblem hands it over.
 */
#include "logbook/LogBook.h"

#include "logbook/LogText.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace logbook {
namespace {

TLogBook* installed = nullptr;

// "YYYY-MM-DD HH:MM:SS ".
std::string Stamp() {
    const platform::CalendarDate date = platform::clock().LocalDate();
    const platform::TimeOfDay time = platform::clock().LocalTime();
    char text[32];
    // The remainders bound the width of each field, so the 20 characters and the closing zero fit
    // in text.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u ", date.year % 10000U,
                  date.month % 100U, date.day % 100U, time.hour % 100U, time.minute % 100U,
                  time.second % 100U);
    return text;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

// Members are set up in the order of their declaration. writer_ is declared last, so the thread
// starts only once the mutex, the queue and the file maps it uses exist.
TLogBook::TLogBook(std::string folder, std::string_view network)
    : folder_(std::move(folder)), network_(SafeFileName(network.empty() ? "server" : network)),
      writer_([this] { WriterLoop(); }) {}

TLogBook::~TLogBook() {
    {
        // Setting the flag under the lock keeps the writer from missing it between testing its
        // condition and going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // The writer empties the queue before it returns, and files_ belongs to it until then, so the
    // files are closed only after the join.
    writer_.join();
    for (const auto& [path, fd] : files_)
        ::close(fd);
}

std::string TLogBook::PathFor(std::string_view window) const {
    if (window.empty())
        return folder_ + "/" + network_ + ".log";
    return folder_ + "/" + network_ + "/" + SafeFileName(window) + ".log";
}

void TLogBook::Append(std::string_view window, std::string_view line) {
    // Stamped here, so the time is that of the call and not of the later write.
    TRecord record{PathFor(window), Stamp() + LogText(line) + "\n"};
    bool wasEmpty = false;
    {
        const std::lock_guard lock(mutex_);
        // A line that brings the total exactly to the limit is still queued; one byte more and it
        // is only counted.
        if (queuedBytes_ + record.text.size() > MaxQueuedBytes) {
            ++dropped_;
            return;
        }
        wasEmpty = queue_.empty();
        queuedBytes_ += record.text.size();
        queue_.push_back(std::move(record));
    }
    // The writer sleeps only on an empty queue, so one wake-up per batch is enough.
    if (wasEmpty)
        wake_.notify_one();
}

void TLogBook::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue alone is not enough, as the writer may have swapped a batch out and still be
    // writing it.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

std::string TLogBook::TakeProblem() {
    const std::lock_guard lock(mutex_);
    if (problem_.empty() && dropped_ > 0)
        problem_ = std::to_string(dropped_) + " lines were not logged: the disk did not keep up";
    dropped_ = 0;
    return std::exchange(problem_, std::string());
}

// Takes mutex_ itself, so it must be called without it. failed_ is used before locking because
// only the writer thread touches it.
void TLogBook::NoteProblem(const std::string& path, std::string problem) {
    // A report of its own would be logged too, and fail again.
    if (!failed_.insert(path).second)
        return;
    const std::lock_guard lock(mutex_);
    if (problem_.empty())
        problem_ = std::move(problem);
}

void TLogBook::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping waits for an empty queue, so lines queued before the destructor ran are still
        // handled.
        if (queue_.empty() && stopping_)
            return;
        std::vector<TRecord> batch;
        batch.swap(queue_);
        // The count covers the queue alone: while this batch is written, Append can queue up to
        // MaxQueuedBytes more.
        queuedBytes_ = 0;
        writing_ = true;
        lock.unlock();
        for (const TRecord& record : batch)
            Write(record);
        lock.lock();
        writing_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

void TLogBook::Write(const TRecord& record) {
    const int fd = FileFor(record.path);
    if (fd >= 0 && !platform::WriteAll(fd, record.text)) {
        // Copied at once, because building the message may change errno.
        const int error = errno;
        NoteProblem(record.path, "cannot write " + record.path + ": " + std::strerror(error));
    }
}

// Opened once and kept open; a file that cannot be opened is tried again with its next line.
int TLogBook::FileFor(const std::string& path) {
    if (const auto it = files_.find(path); it != files_.end())
        return it->second;
    if (!platform::MakeDirectories(FolderOf(path))) {
        const int error = errno;
        NoteProblem(path, "cannot make the folder " + FolderOf(path) + ": " + std::strerror(error));
        return -1;
    }
    // No link is followed at the file itself: a link planted there cannot redirect the log.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int error = errno;
        NoteProblem(path, "cannot open " + path + ": " + std::strerror(error));
        return -1;
    }
    files_.emplace(path, fd);
    return fd;
}

TLogBook* logBook() {
    return installed;
}

void installLogBook(TLogBook* book) {
    installed = book;
}

std::string DefaultLogFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string base = state != nullptr && state[0] == '/'
                                 ? std::string(state)
                                 : platform::HomeDir() + "/.local/state";
    return base + "/zirc/logs";
}

} // namespace logbook
