// The login as the server sees it: capability negotiation, SASL PLAIN and EXTERNAL, the server
// password, and what the "IRC session" window tells, read from protocol transcripts with a
// fake clock for the waits.
#include "DispatchTranscript.h"
#include "base/Base64.h"
#include "irc/ClientConfig.h"
#include "irc/Outgoing.h"
#include "irc/SaslLogin.h"
#include "irc/Settings.h"
#include "support/FakeClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using irctest::DispatchTranscript;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Lines = std::vector<std::string>;

// What a login writes when no server password is sent. This fixture sets the user and full name
// but not the nick, which comes from the transcript's starting state.
const Lines LoginLines = {"CAP LS 302", "USER jane 1 1 :Jane Doe", "NICK me"};

// Fixture for the login tests. A test usually sets up Config, calls Login, feeds server lines
// through the transcript, and compares Sent() for the wire and Told() for the session window.
class RegistrationTest : public ::testing::Test {
protected:
    RegistrationTest() {
        // mkdtemp writes the generated name over the X's in place, so the pattern has to be a
        // modifiable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "zirc-reg-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        irc::UserName = "jane";
        irc::FullName = "Jane Doe";
        // Wide enough that no message is wrapped, so each is one line to compare.
        t.Window("")->width = 250;
    }
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    ~RegistrationTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string SecretFile(const std::string& name, const std::string& bytes,
                           mode_t mode = 0600) const {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the mode is set. The explicit chmod is needed because the umask shapes a new
        // file's mode and an existing file keeps its old one; loops reuse the same name with other
        // modes.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        ::chmod(path.c_str(), mode);
        return path;
    }
    // The default content ends in a line feed, as a file saved by an editor does. The payloads the
    // tests expect hold just "hunter2", so the line end must not count as part of the password.
    void UsePlain(const std::string& password = "hunter2\n", mode_t mode = 0600) {
        irc::Config.saslMechanism = irc::SaslMechanism::Plain;
        irc::Config.saslAccount = "jane";
        irc::Config.saslPasswordFile = SecretFile("sasl", password, mode);
    }
    // The login is sent and taken off the written lines, which the test then reads afresh.
    void Login() {
        irc::SendLogin();
        sentAtLogin = t.Sent();
    }
    void Wait(int seconds) {
        // A second counts as 19 ticks here, so Wait(4) moves the clock by 76 and a following
        // Wait(2) brings it to 114. The receive step afterwards gives the client the chance to act
        // on the time that has passed.
        clock.ticks += static_cast<std::int32_t>(seconds * 19);
        irc::ReceiveStep();
    }
    // Session window lines, each without the "-- " before it.
    Lines Told() {
        // Reading does not empty the window, so successive calls return the same lines and the
        // list grows during a test. Loops that log in again clear the window's lines themselves.
        Lines told;
        for (const std::string& line : t.Shown(""))
            told.push_back(line.starts_with("-- ") ? line.substr(3) : line);
        return told;
    }
    // A server offering sasl asks for the payload right after the mechanism.
    void NegotiateSasl(std::string_view offered = "sasl") {
        // Takes the CAP REQ but stops after the ACK, leaving what the ACK draws from the client
        // for the caller to read: AUTHENTICATE with the mechanism, or CAP END when the login
        // cannot start.
        Login();
        t.Receive(":srv CAP * LS :" + std::string(offered));
        EXPECT_THAT(t.Sent(), ElementsAre("CAP REQ :sasl"));
        t.Receive(":srv CAP * ACK :sasl");
    }

    // The transcript starts from a clean program state, the system clock included; the test's
    // clock goes in after it.
    DispatchTranscript t;
    support::FakeClock clock;
    Lines sentAtLogin;
    std::filesystem::path dir_;
};

// The asterisk before the colon in the first LS line says that more lines follow. multi-prefix is
// offered there and the other two in the second line, so a single request for all three shows that
// the lists were joined.
TEST_F(RegistrationTest, AsksForWhatTheClientUsesAcrossAListOfSeveralLines) {
    Login();
    EXPECT_EQ(sentAtLogin, LoginLines);
    t.Receive(":srv CAP * LS * :echo-message server-time multi-prefix");
    EXPECT_THAT(t.Sent(), IsEmpty()) << "the list goes on in another line";
    t.Receive(":srv CAP * LS :away-notify account-notify sasl=PLAIN,EXTERNAL extended-join");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP REQ :multi-prefix away-notify account-notify"))
        << "neither echo-message nor server-time is used, and sasl is not configured";
    t.Receive(":srv CAP me ACK :multi-prefix away-notify account-notify");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END"));
    EXPECT_THAT(Told(),
                ElementsAre("Capabilities enabled: multi-prefix away-notify account-notify"));
    Wait(30);
    EXPECT_THAT(t.Sent(), IsEmpty()) << "nothing is awaited once CAP END is sent";
}

// There is nothing to request, so no empty CAP REQ goes out. CAP END is still due, because a
// server that has answered CAP LS holds the registration back until it arrives.
TEST_F(RegistrationTest, AServerOfferingNothingUsefulIsEndedAtOnce) {
    Login();
    t.Receive(":srv CAP * LS :chghost cap-notify");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END"));
}

// A server accepts or refuses a CAP REQ as a whole, so one unwelcome name costs the others too.
// Asking singly saves multi-prefix. CAP END has to wait for both answers, since the first one
// leaves a request open.
TEST_F(RegistrationTest, ARequestRefusedAsAWholeIsAskedAgainOneByOne) {
    Login();
    t.Receive(":srv CAP * LS :multi-prefix away-notify");
    ASSERT_THAT(t.Sent(), ElementsAre("CAP REQ :multi-prefix away-notify"));
    t.Receive(":srv CAP * NAK :multi-prefix away-notify");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP REQ :multi-prefix", "CAP REQ :away-notify"));
    t.Receive(":srv CAP * ACK :multi-prefix");
    EXPECT_THAT(t.Sent(), IsEmpty()) << "one request is still unanswered";
    t.Receive(":srv CAP * NAK :away-notify");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END"));
    EXPECT_THAT(Told(), ElementsAre("Capabilities enabled: multi-prefix",
                                    "The server refused the capability away-notify"));
}

// The welcome itself settles that no CAP answer is coming. If it did not stop the wait, the 30
// seconds would bring the CAP END that a silent server gets.
TEST_F(RegistrationTest, AServerWithoutCapRegistersWithNothingMoreSent) {
    Login();
    t.Receive(":srv 001 me :Welcome to the network");
    Wait(30);
    EXPECT_THAT(t.Sent(), IsEmpty());
    EXPECT_THAT(Told(), ElementsAre("Welcome to the network"));
}

// The two replies carry the word CAP in different places: 421 has it after the target, while 451
// has it where the target would stand. Both logins run in one transcript, so Login also has to
// start the negotiation afresh each time.
TEST_F(RegistrationTest, ACapTheServerDoesNotKnowEndsTheNegotiationQuietly) {
    for (const char* refusal :
         {":srv 421 * CAP :Unknown command", ":srv 451 CAP :You have not registered"}) {
        SCOPED_TRACE(refusal);
        t.Window("")->lines.clear();
        Login();
        t.Receive(refusal);
        Wait(30);
        EXPECT_THAT(t.Sent(), IsEmpty()) << "no CAP END to a server that knows no CAP";
        EXPECT_THAT(Told(), ElementsAre("The server knows no capabilities; logging in without "
                                        "capabilities"));
    }
}

// The two waits fence in the limit: nothing happens after 4 seconds, and by 6 the client has given
// up on an answer. Moving the limit outside that range breaks this test.
TEST_F(RegistrationTest, ASilentServerIsSentCapEndAfterAShortWait) {
    Login();
    Wait(4);
    EXPECT_THAT(t.Sent(), IsEmpty()) << "still within the wait";
    Wait(2);
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END"));
    EXPECT_THAT(Told(), ElementsAre("No answer to CAP from the server; logging in without "
                                    "capabilities"));
}

// The one useful capability stands in the part that arrives last, so it is requested only if the
// unfinished line was kept and joined to the rest.
TEST_F(RegistrationTest, ACapListLongerThanOneReadIsTakenWhole) {
    Login();
    std::string longList;
    for (int i = 0; longList.size() < 400; ++i)
        longList += "vendor.example/cap" + std::to_string(i) + " ";
    t.driver.AddLinePart(":srv CAP * LS :" + longList);
    irc::ReceiveStep();
    EXPECT_THAT(t.Sent(), IsEmpty()) << "the end of the line has not come";
    t.driver.AddLinePart("multi-prefix");
    t.driver.EndLine();
    // One step need not take the whole line, so several are allowed. The bound of 4 keeps the test
    // from looping forever if the line is not consumed.
    for (int i = 0; i < 4 && t.driver.HasUnreadLines(); ++i)
        irc::ReceiveStep();
    EXPECT_THAT(t.Sent(), ElementsAre("CAP REQ :multi-prefix"));
    EXPECT_THAT(Told(), IsEmpty()) << "no piece of the list is shown as a line of its own";
}

TEST_F(RegistrationTest, PlainSendsTheAccountAndPasswordAndEndsOnSuccess) {
    UsePlain();
    Login();
    t.Receive(":srv CAP * LS :multi-prefix sasl=PLAIN,EXTERNAL");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP REQ :multi-prefix sasl"));
    t.Receive(":srv CAP * ACK :multi-prefix sasl");
    EXPECT_THAT(t.Sent(), ElementsAre("AUTHENTICATE PLAIN"));
    t.Receive("AUTHENTICATE +");
    // The payload is identity, account and password with a zero byte between them: 4 + 1 + 4 + 1 +
    // 7 = 17 bytes. The length is given explicitly because a string built from the bare literal
    // would stop at the first zero.
    EXPECT_THAT(t.Sent(), ElementsAre("AUTHENTICATE " +
                                      base::Base64Encode(std::string("jane\0jane\0hunter2", 17))));
    t.Receive(":srv 900 me me!jane@host jane :You are now logged in as jane");
    t.Receive(":srv 903 me :SASL authentication successful");
    // 900 only names the account; it is 903 that finishes the exchange. Sending CAP END earlier
    // could complete the registration before the login has succeeded.
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END"));
    EXPECT_THAT(Told(), ElementsAre("Capabilities enabled: multi-prefix sasl",
                                    "SASL: logging in as jane (PLAIN)", "Logged in as jane",
                                    "SASL login succeeded"));
}

// The lone plus is how an empty payload is written. It leaves the identity to be taken from the
// client certificate, so no account is configured here. The certificate path names no real file,
// and the exchange goes ahead all the same.
TEST_F(RegistrationTest, ExternalSendsAnEmptyIdentity) {
    irc::Config.saslMechanism = irc::SaslMechanism::External;
    irc::Config.saslCertFile = "/nonexistent/cert.pem";
    NegotiateSasl("sasl=EXTERNAL");
    EXPECT_THAT(t.Sent(), ElementsAre("AUTHENTICATE EXTERNAL"));
    t.Receive("AUTHENTICATE +");
    EXPECT_THAT(t.Sent(), ElementsAre("AUTHENTICATE +"));
    t.Receive(":srv 903 me :SASL authentication successful");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END"));
}

// A server reply that ends the SASL exchange, and the window line expected for it: the reply's own
// text with its numeric in brackets.
struct FailureCase {
    std::string reply;
    std::string told;
};

TEST_F(RegistrationTest, AFailedLoginIsToldAndTheRegistrationGoesOnWithoutSasl) {
    const std::vector<FailureCase> cases = {
        {":srv 904 me :SASL authentication failed",
         "SASL login failed: SASL authentication failed (904)"},
        {":srv 905 me :SASL message too long", "SASL login failed: SASL message too long (905)"},
        {":srv 906 me :SASL authentication aborted",
         "SASL login failed: SASL authentication aborted (906)"},
        {":srv 902 me :You must use a nick assigned to you",
         "SASL login failed: You must use a nick assigned to you (902)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.reply);
        t.Window("")->lines.clear();
        UsePlain();
        NegotiateSasl();
        t.Receive("AUTHENTICATE +");
        // Throws away the mechanism and payload lines, so the next comparison sees just what the
        // failure causes.
        t.Sent();
        // 908 comes on top of the actual failure and only lists mechanisms. The pair must yield a
        // single CAP END and a single failure line.
        t.Receive(":srv 908 me PLAIN,EXTERNAL :are available SASL mechanisms");
        t.Receive(c.reply);
        EXPECT_THAT(t.Sent(), ElementsAre("CAP END"));
        EXPECT_THAT(Told(),
                    ElementsAre("Capabilities enabled: sasl", "SASL: logging in as jane (PLAIN)",
                                "The server offers the SASL mechanisms PLAIN,EXTERNAL", c.told,
                                "Logging in without SASL"));
    }
}

// The required setting turns the same 904 into a QUIT. No CAP END may go out, as it would let the
// registration finish without the login.
TEST_F(RegistrationTest, AFailedLoginEndsTheConnectionWhenSaslIsRequired) {
    UsePlain();
    irc::Config.saslRequired = true;
    NegotiateSasl();
    t.Receive("AUTHENTICATE +");
    t.Sent();
    t.Receive(":srv 904 me :SASL authentication failed");
    EXPECT_THAT(t.Sent(), ElementsAre("QUIT :SASL login failed"));
    EXPECT_THAT(Told(),
                ElementsAre("Capabilities enabled: sasl", "SASL: logging in as jane (PLAIN)",
                            "SASL login failed: SASL authentication failed (904)",
                            "sasl.required is on in zirc.conf: closing the connection"));
}

// The failure is acted on after the capability request is answered, even when SASL is required:
// the LS draws just the CAP REQ, and the ACK then brings CAP END or QUIT. A server listing
// EXTERNAL alone is still asked for sasl, but PLAIN is not tried.
TEST_F(RegistrationTest, NoSaslOnOfferIsAFailureToo) {
    struct Case {
        std::string offered;
        bool required;
        Lines sent;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"multi-prefix", false, {"CAP REQ :multi-prefix"}, "the server does not offer SASL"},
        {"multi-prefix", true, {"CAP REQ :multi-prefix"}, "the server does not offer SASL"},
        {"sasl=EXTERNAL", false, {"CAP REQ :sasl"}, "the server offers EXTERNAL, not PLAIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered + (c.required ? " required" : ""));
        t.Window("")->lines.clear();
        UsePlain();
        irc::Config.saslRequired = c.required;
        Login();
        t.Receive(":srv CAP * LS :" + c.offered);
        EXPECT_EQ(t.Sent(), c.sent);
        // "CAP REQ :" is 9 characters long, so the rest is the requested list, and the server
        // grants exactly what was asked.
        t.Receive(":srv CAP * ACK :" + c.sent.front().substr(9));
        EXPECT_THAT(t.Sent(), ElementsAre(c.required ? "QUIT :SASL login failed" : "CAP END"));
        EXPECT_THAT(Told(), testing::Contains("SASL login failed: " + c.why));
    }
}

// The asterisk aborts the exchange on the server's side. CAP END follows in the same step, without
// waiting for the server to confirm the abort, since this server may stay silent.
TEST_F(RegistrationTest, AnUnansweredExchangeIsCalledOffAfterTheWait) {
    UsePlain();
    NegotiateSasl();
    ASSERT_THAT(t.Sent(), ElementsAre("AUTHENTICATE PLAIN"));
    Wait(6);
    EXPECT_THAT(t.Sent(), ElementsAre("AUTHENTICATE *", "CAP END"));
    EXPECT_THAT(Told(), testing::Contains("SASL login failed: no answer from the server"));
}

// Mode 0644 lets group and others read the file. The refusal comes after the ACK, when the
// password is needed, so the capability line is already in the window and the refusal stands at
// index 1.
TEST_F(RegistrationTest, APasswordFileOthersCanReadIsRefusedAndNothingIsSent) {
    UsePlain("hunter2\n", 0644);
    NegotiateSasl();
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END")) << "no AUTHENTICATE without the password";
    ASSERT_EQ(Told().size(), 3u);
    EXPECT_THAT(Told()[1], HasSubstr("SASL login failed: password file refused: "));
    EXPECT_THAT(Told()[1], HasSubstr("too open"));
    EXPECT_EQ(Told()[2], "Logging in without SASL");
}

TEST_F(RegistrationTest, PayloadsGoInPiecesOf400WithAPlusAfterAFullLastPiece) {
    struct Case {
        std::size_t payloadBytes; // 3 bytes make 4 of base64
        std::vector<std::size_t> pieces;
        bool plusAfter;
    };
    // 297 bytes are 99 groups of three and give 396 characters, a short piece that ends the
    // payload by itself. 298 bytes need a hundredth group and give exactly 400; a full piece tells
    // the server that more follows, so a plus must close it. 301 bytes give 404, split as 400 and
    // 4. An empty payload has no pieces, just the plus.
    const std::vector<Case> cases = {
        {0, {}, true},      {1, {4}, false},        {297, {396}, false},
        {298, {400}, true}, {301, {400, 4}, false}, {600, {400, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payloadBytes);
        const std::string payload(c.payloadBytes, 'x');
        const Lines lines = irc::TSaslLogin::PayloadLines(payload);
        // Stops the case on a wrong count, because the loop below indexes lines by the expected
        // number of pieces.
        ASSERT_EQ(lines.size(), c.pieces.size() + (c.plusAfter ? 1 : 0));
        std::string joined;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            ASSERT_TRUE(lines[i].starts_with("AUTHENTICATE "));
            // "AUTHENTICATE " takes up 13 characters; what remains is the base64 piece.
            EXPECT_EQ(lines[i].size() - 13, c.pieces[i]);
            joined += lines[i].substr(13);
        }
        EXPECT_EQ(joined, c.payloadBytes == 0 ? "" : base::Base64Encode(payload));
        if (c.plusAfter) {
            EXPECT_EQ(lines.back(), "AUTHENTICATE +");
        }
    }
}

// The payload is 4 + 1 + 4 + 1 + 400 = 410 bytes, which makes 548 characters of base64: one full
// line of 400 and one of 148. The last piece is not full, so no plus follows and two lines are
// sent.
TEST_F(RegistrationTest, ALongPasswordLeavesInFullLinesOf400) {
    UsePlain(std::string(400, 'p'));
    NegotiateSasl();
    t.Sent();
    t.Receive("AUTHENTICATE +");
    const Lines sent = t.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 13u + 400u) << "a piece of 400 goes out in one line, uncut";
    EXPECT_EQ(sent[0].substr(13) + sent[1].substr(13),
              base::Base64Encode("jane" + std::string(1, '\0') + "jane" + std::string(1, '\0') +
                                 std::string(400, 'p')));
}

TEST_F(RegistrationTest, SecretsNeverReachAWindowEvenInDebugMode) {
    irc::DebugMode = true;
    UsePlain("hunter2\n");
    irc::Config.serverPasswordFile = SecretFile("pass", "bouncer:pw\n");
    NegotiateSasl();
    t.Receive("AUTHENTICATE +");
    t.Receive(":srv 903 me :SASL authentication successful");
    t.Receive(":srv 464 me :Password incorrect");
    // Base64 can be turned back into the password by whoever reads it, so the encoded payload
    // counts as a secret just like the two passwords.
    const std::string encoded = base::Base64Encode(std::string("jane\0jane\0hunter2", 17));
    for (const std::string& line : t.Shown("")) {
        EXPECT_THAT(line, Not(HasSubstr("hunter2")));
        EXPECT_THAT(line, Not(HasSubstr("bouncer:pw")));
        EXPECT_THAT(line, Not(HasSubstr(encoded)));
    }
}

// PASS has to reach the server before registration completes, hence its place ahead of USER and
// NICK. The colon keeps a password containing a blank in one parameter.
TEST_F(RegistrationTest, TheServerPasswordGoesBeforeUserAndNick) {
    irc::Config.serverPasswordFile = SecretFile("pass", "jane/libera:s3cret pw\n");
    Login();
    EXPECT_THAT(sentAtLogin, ElementsAre("CAP LS 302", "PASS :jane/libera:s3cret pw",
                                         "USER jane 1 1 :Jane Doe", "NICK me"));
    EXPECT_THAT(Told(), IsEmpty());
}

TEST_F(RegistrationTest, AServerPasswordFileThatCannotBeUsedIsToldAndNotSent) {
    // One mode adds read permission for the group alone and the other for others alone, so each
    // bit has to be enough for a refusal. The login still goes out, without its PASS line.
    for (const mode_t mode : {0640, 0604}) {
        SCOPED_TRACE(mode);
        t.Window("")->lines.clear();
        irc::Config.serverPasswordFile = SecretFile("pass", "s3cret\n", mode);
        Login();
        EXPECT_EQ(sentAtLogin, LoginLines);
        ASSERT_EQ(Told().size(), 1u);
        EXPECT_THAT(Told().front(), HasSubstr("Server password not sent: "));
        EXPECT_THAT(Told().front(), HasSubstr("chmod 600"));
    }
}

// The same 464 gets different advice depending on whether a password file is configured: without
// one the user learns where to put the password, with one the message names the file whose content
// was refused.
TEST_F(RegistrationTest, PasswordRefusalIsToldWithWhatToDo) {
    Login();
    t.Receive(":srv 464 me :Password required");
    EXPECT_THAT(Told(), ElementsAre("The server wants a password (Password required): put it in "
                                    "a file of its own and name that file as "
                                    "server.password_file in zirc.conf"));
    t.Window("")->lines.clear();
    irc::Config.serverPasswordFile = SecretFile("pass", "wrong\n");
    Login();
    t.Receive(":srv 464 me :Password incorrect");
    EXPECT_THAT(Told(), ElementsAre("The server refused the password from " +
                                    irc::Config.serverPasswordFile + " (Password incorrect)"));
}

// An AWAY without text means the user is back, and the account name * means logged out. carol's
// notice does not fall back to the session window, as that would fill it with news of users nobody
// is talking to.
TEST_F(RegistrationTest, AwayAndAccountNoticesGoToAnOpenQueryOnly) {
    t.desktop.Add("bob", 78);
    t.Receive(":bob!b@h AWAY :gone fishing");
    t.Receive(":bob!b@h AWAY");
    t.Receive(":bob!b@h ACCOUNT bobby");
    t.Receive(":bob!b@h ACCOUNT *");
    t.Receive(":carol!c@h AWAY :lunch");
    EXPECT_THAT(t.Shown("bob"), ElementsAre("-- bob is away: gone fishing", "-- bob is back",
                                            "-- bob is logged in as bobby",
                                            "-- bob has logged out of the account"));
    EXPECT_THAT(t.Shown(""), IsEmpty()) << "no window of carol's: nothing shown";
}

// A mark the server's PREFIX does not name (no 005 here) is not shown, nor taken for the nick.
TEST_F(RegistrationTest, OnlyTheHighestStatusMarkOfAMultiPrefixNameIsKept) {
    t.Receive(":me!u@h JOIN #chat");
    // Drops whatever our own join reported, so the comparison covers just the names from the 353
    // reply.
    t.desktop.names.clear();
    t.Receive(":srv 353 me = #chat :@+ann +%bob carol");
    EXPECT_THAT(t.desktop.names,
                ElementsAre("add #chat @ann", "add #chat +bob", "add #chat carol"));
}

} // namespace

namespace {

TEST_F(RegistrationTest, TheRejoinWaitsForTheWelcomeOfItsLogin) {
    Login();
    // Called before the registration is complete, so the channels are held. CAP END does not
    // release them, because the server has yet to accept the login; the 001 does.
    irc::SendRejoin({"#a"});
    t.Receive(":srv CAP * LS :multi-prefix");
    t.Receive(":srv CAP * ACK :multi-prefix");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP REQ :multi-prefix", "CAP END"))
        << "a server holding the registration would refuse the JOIN";
    t.Receive(":srv 001 me :Welcome");
    EXPECT_THAT(t.Sent(), ElementsAre("JOIN #a"));
    irc::SendRejoin({"#b"});
    EXPECT_THAT(t.Sent(), ElementsAre("JOIN #b")) << "past the welcome nothing waits";
}

TEST_F(RegistrationTest, LinesTypedBeforeTheWelcomeWaitForItButANickChangeGoesAtOnce) {
    Login();
    irc::SendJoin("#early");
    irc::SendTypedLine("#early", "/msg bob hello");
    // A nick change must not wait behind the held lines: during registration it may be the very
    // thing the server needs before it can send the welcome.
    irc::SendNick("other");
    EXPECT_THAT(t.Sent(), ElementsAre("NICK other"))
        << "a server still registering answers a JOIN with 451 and forgets it";
    // An empty capability list leads straight to CAP END. The held lines then go out on the 001,
    // in the order they were entered, with the typed /msg already turned into a PRIVMSG.
    t.Receive(":srv CAP * LS :");
    t.Receive(":srv 001 other :Welcome");
    EXPECT_THAT(t.Sent(), ElementsAre("CAP END", "JOIN #early", "PRIVMSG bob :hello"));
}

TEST_F(RegistrationTest, AConnectionClosedForARequiredSaslSendsNoRejoin) {
    UsePlain();
    irc::Config.saslRequired = true;
    Login();
    irc::SendRejoin({"#a"});
    // A welcome with no CAP answer before it means the SASL login can no longer take place, so the
    // required setting closes the connection. The same 001 would normally release the held JOIN,
    // which must not follow the QUIT.
    t.Receive(":srv 001 me :Welcome");
    EXPECT_THAT(t.Sent(), ElementsAre("QUIT :SASL login failed"));
}

} // namespace
