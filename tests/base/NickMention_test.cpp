/*
 * Checks when a line of chat counts as naming a nick: it must stand as a whole word, with
 * formatting codes ignored and only ASCII letters compared without regard to case.
 */
#include "base/NickMention.h"

#include <gtest/gtest.h>

namespace {

struct MentionCase {
    const char* text;
    const char* nick;
    bool named;
};

TEST(NickMention, TheNickAsAWordInAnyCase) {
    // A hit inside a longer word must not end the search: in "meet me" the first "me" is rejected
    // and the second one counts. Bytes from 0x80 count as part of a word, so "mé" followed by "me"
    // is no mention. An empty nick is never named.
    const MentionCase cases[] = {
        {"me", "me", true},
        {"hello me", "me", true},
        {"Me: look", "me", true},
        {"ping @ME!", "me", true},
        {"(me)", "me", true},
        {"\x02me\x02 bold", "me", true},
        {"\x03"
         "04me\x03",
         "me", true}, // the colour's digits are not part of the word
        {"\x03"
         "04,01 me",
         "me", true},
        {"me's turn", "me", true},
        {"meet me", "me", true},
        {"meet", "me", false},
        {"name", "me", false},
        {"some_me", "me", false},
        {"me-too", "me", false},
        {"[me]", "me", false}, // brackets are nick characters
        {"me2", "me", false},
        {"m\xC3\xA9me", "me", false}, // a non-ASCII letter before it
        {"me\xC3\xA9", "me", false},
        {"", "me", false},
        {"anything", "", false},
        {"Jane_ said hi", "jane_", true},
        {"jane said hi", "jane_", false},
        {"x [away] y", "[away]", true},
        {"{away}", "[away]", false}, // only A-Z folds
    };
    for (const MentionCase& c : cases)
        EXPECT_EQ(base::MentionsNick(c.text, c.nick), c.named) << c.text << " / " << c.nick;
}

} // namespace
