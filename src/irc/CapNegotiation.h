#pragma once

#include "irc/WholeLine.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace irc {

// The capability talk at the start of a login: the server's list (which may come in several
// lines), a request for what this client uses of it, and the server's answers. Only the
// capabilities the client makes use of are asked for; a request the server refuses as a whole
// is asked again one capability at a time, so one it lacks does not cost the others.
class TCapNegotiation {
public:
    enum class Next { Wait, Sasl, End };

    // Forgets the last connection's capabilities and sends "CAP LS 302".
    void Begin();
    // One CAP line from the server. Sasl: "sasl" is on and wanted, and the login may go on
    // with it; End: nothing is awaited any more, and the negotiation may end.
    Next OnReply(const TWholeLine& line, bool wantSasl);

    bool Enabled(std::string_view cap) const { return enabled_.contains(std::string(cap)); }
    // The value the server gave a capability in its list ("PLAIN,EXTERNAL" for sasl).
    std::string OfferedValue(std::string_view cap) const;

private:
    Next OnList(std::string_view caps, bool more, bool wantSasl);
    Next OnAck(std::string_view caps);
    Next OnNak(std::string_view caps);
    void Request(const std::vector<std::string>& caps);
    Next AfterAnswer() const;

    std::map<std::string, std::string> offered_;
    std::set<std::string> enabled_;
    // REQ lines sent and not yet answered with ACK or NAK.
    int unanswered_ = 0;
    // The first full list has come; a later one (asked for by the user) is only shown.
    bool listDone_ = false;
    bool wantSasl_ = false;
};

} // namespace irc
