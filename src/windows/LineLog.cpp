/*
 * Joins successive offers into one log line by checking whether each begins with the previous
 * remainder.
 */
#include "windows/LineLog.h"

#include "logbook/LogBook.h"

namespace windows {

void TLineLog::Offered(std::string_view window, std::string_view prefix, std::string_view before,
                       std::string_view rest) {
    if (open_ && before.starts_with(rest_)) {
        // Only bytes past the old rest are new: after a rest of "cd", an offer of "cdef" adds
        // "ef".
        line_.append(before.substr(rest_.size()));
    } else {
        End(window);
        line_.assign(prefix);
        line_.append(before);
        open_ = true;
    }
    rest_.assign(rest);
    if (rest.empty())
        End(window);
}

void TLineLog::End(std::string_view window) {
    if (!open_)
        return;
    open_ = false;
    if (logbook::TLogBook* book = logbook::logBook())
        book->Append(window, line_);
    line_.clear();
    rest_.clear();
}

} // namespace windows
