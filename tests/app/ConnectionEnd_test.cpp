// The application's half of a lost connection: the protocol code reports it once every received
// line has been read, and the application turns the report into the quit command.
#include "AppFixture.h"

#include "irc/Dispatch.h"
#include "tv/Commands.h"

namespace {

using ConnectionEndTest = AppTest;

TEST_F(ConnectionEndTest, TheConnectionGoneEndsTheProgramOnceEverythingIsRead) {
    driver.AddLine(":bob!b@h PRIVMSG #x :last words");
    driver.CloseByPeer();
    irc::ReceiveStep();
    EXPECT_TRUE(irc::ReceiveDataWaiting());
    tv::TEvent e;
    irc::ReceiveStep();
    EXPECT_FALSE(irc::ReceiveDataWaiting());
    app->GetEvent(e);
    EXPECT_EQ(e.what, tv::evCommand);
    EXPECT_EQ(e.message.command, tv::cmQuit);
}

} // namespace
