/*
 * Returns the program to its start-up state by installing null in place of test objects, emptying
 * the vector table and calling the modules' own resets. CleanProgramState runs it at both ends of
 * its life, so program-wide state left out here would leak from one test into the next.
 */
#include "support/ProgramState.h"

#include "app/NetWareShell.h"
#include "app/Params.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "logbook/LogBook.h"
#include "net/Resolver.h"
#include "net/TcpDriver.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/Speaker.h"
#include "platform/VectorTable.h"

#include <string>
#include <vector>

namespace support {

void ResetProgramState() {
    platform::installClock(nullptr);
    platform::installConsole(nullptr);
    platform::installSpeaker(nullptr);
    platform::Vectors().Clear();
    platform::SetArguments(std::vector<std::string>{});
    net::ResetTcpDriverState();
    net::ResetResolverState();
    irc::ResetSettings();
    irc::ResetReceiveState();
    logbook::installLogBook(nullptr);
    app::installNetWareShell(nullptr);
    app::PrmDir.clear();
    app::SetPrmPath(app::ParamFileName);
}

} // namespace support
