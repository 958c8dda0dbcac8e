/*
 * Completes the word before the cursor, stepping through its matches on repeated calls, and
 * separately ranks nicks by who spoke last. Complete either goes on with a running cycle or has
 * StartCycle collect new matches; Put then swaps one in and remembers the resulting text and
 * cursor, which the next call compares with its own. The speakers sit in parallel vectors, read
 * out newest first.
 */
#include "windows/NickCompletion.h"

#include "base/TextUtil.h"

#include <algorithm>

namespace windows {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && base::SameName(s.substr(0, prefix.size()), prefix);
}

bool ContainsNoCase(const std::vector<std::string>& list, std::string_view s) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return base::SameName(item, s); });
}

// Where the word that ends at `cursor` begins: after the last blank before it.
std::size_t WordStart(std::string_view text, std::size_t cursor) {
    const std::size_t blank = text.substr(0, cursor).find_last_of(' ');
    return blank == std::string_view::npos ? 0 : blank + 1;
}

} // namespace

std::string_view WithoutStatusMarks(std::string_view name) {
    // Strips a whole run of leading marks: "@+anna" gives "anna", and a name of marks alone gives
    // an empty view.
    const std::size_t first = name.find_first_not_of("@+%&~");
    return first == std::string_view::npos ? std::string_view() : name.substr(first);
}

bool TNickCompletion::Cycling(const std::string& text, int cursor) const {
    // An edit or a cursor move since the last completion makes this false, and the word is then
    // matched afresh.
    return !matches_.empty() && cursor == lastCursor_ && text == lastText_;
}

void TNickCompletion::StartCycle(std::string_view text, std::size_t wordStart, std::size_t cursor,
                                 const std::vector<std::string_view>& nicks) {
    matches_.clear();
    next_ = 0;
    wordStart_ = wordStart;
    const std::string_view word = text.substr(wordStart, cursor - wordStart);
    // A slash counts as a command only at the very start of the text; elsewhere the word is
    // matched against nicks.
    if (wordStart == 0 && word.starts_with('/')) {
        for (std::string_view command : TypedCommands)
            if (StartsWithNoCase(command, word.substr(1)))
                matches_.push_back("/" + std::string(command) + " ");
        return;
    }
    const char* const after = wordStart == 0 ? ": " : " ";
    // Bare nicks are kept for the duplicate check, since the matches already carry their suffix.
    std::vector<std::string> seen;
    for (std::string_view entry : nicks) {
        const std::string_view nick = WithoutStatusMarks(entry);
        if (nick.empty() || !StartsWithNoCase(nick, word) || ContainsNoCase(seen, nick))
            continue;
        seen.emplace_back(nick);
        matches_.push_back(std::string(nick) + after);
    }
}

// Replaces everything from wordStart_ to the cursor and keeps the text after it. With "hi an" and
// the cursor at 5, the match "anna " gives "hi anna " and cursor 8; the next call replaces bytes 3
// to 8 with the following match.
void TNickCompletion::Put(std::string& text, int& cursor, std::size_t maxLength) {
    const std::string& match = matches_[next_];
    next_ = (next_ + 1) % matches_.size();
    const auto end = static_cast<std::size_t>(cursor);
    std::string result = text.substr(0, wordStart_) + match + text.substr(end);
    if (result.size() > maxLength)
        return;
    text = std::move(result);
    cursor = static_cast<int>(wordStart_ + match.size());
    lastText_ = text;
    lastCursor_ = cursor;
}

bool TNickCompletion::Complete(std::string& text, int& cursor,
                               const std::vector<std::string_view>& nicks, std::size_t maxLength) {
    const auto end = std::min(static_cast<std::size_t>(std::max(cursor, 0)), text.size());
    if (!Cycling(text, cursor)) {
        const std::size_t start = WordStart(text, end);
        // No word before the cursor returns false, while a word that matches nothing returns true
        // with the text unchanged.
        if (start == end) {
            Reset();
            return false;
        }
        StartCycle(text, start, end, nicks);
        if (matches_.empty()) {
            Reset();
            return true;
        }
    }
    Put(text, cursor, maxLength);
    return true;
}

void TNickCompletion::Reset() {
    matches_.clear();
    next_ = 0;
    lastText_.clear();
    lastCursor_ = -1;
}

namespace {

// FNV-1a over the nick with A-Z lowered, so that names SameName calls equal hash alike.
std::uint32_t KeyOf(std::string_view nick) {
    std::uint32_t h = 2166136261U;
    for (const char c : nick.substr(0, base::String::Capacity)) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        h = (h ^ static_cast<unsigned char>(lower)) * 16777619U;
    }
    return h;
}

} // namespace

void TRecentSpeakers::Spoke(std::string_view nick) {
    if (nick.empty())
        return;
    const std::uint32_t key = KeyOf(nick);
    std::size_t i = 0;
    // The key is compared first as the cheap test; SameName settles the case of two nicks with one
    // hash.
    while (i < keys_.size() && (keys_[i] != key || !base::SameName(nicks_[i], nick)))
        ++i;
    if (i == keys_.size()) {
        // All three vectors grow together, so one index fits each of them.
        if (keys_.size() < Limit) {
            nicks_.emplace_back();
            stamps_.push_back(0);
            keys_.push_back(0);
        } else {
            // When full, the slot with the lowest stamp, whoever spoke longest ago, is taken over.
            i = static_cast<std::size_t>(std::min_element(stamps_.begin(), stamps_.end()) -
                                         stamps_.begin());
        }
    }
    nicks_[i].assign(nick);
    stamps_[i] = ++lastStamp_;
    keys_[i] = key;
}

std::vector<std::string> TRecentSpeakers::Nicks() const {
    std::vector<std::size_t> order(nicks_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices rather than the slots, so the parallel vectors stay aligned.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return stamps_[a] > stamps_[b]; });
    std::vector<std::string> nicks;
    nicks.reserve(order.size());
    for (const std::size_t i : order)
        nicks.push_back(nicks_[i]);
    return nicks;
}

} // namespace windows
