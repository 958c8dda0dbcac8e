// A server that sends any bytes: the stream is cut into lines by the socket driver's line
// buffer, handed to the receive step through the fake TCP driver, and dispatched into a
// headless desktop with the session, a channel, a query and the listing window open. Every
// line must be read, every reply must stay one protocol line, and nothing the server sent may
// reach the screen as a control code.
#include "fuzz/FuzzCheck.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "net/LineBuffer.h"
#include "support/CountingSpeaker.h"
#include "support/HeadlessApp.h"
#include "tv/terminal/CellGlyph.h"
#include "windows/SessionRoutes.h"
#include "windows/SessionWindow.h"

#include <array>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using fuzz::Require;

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void CheckScreen(const tv::THeadlessBackend& backend) {
    const tv::TPoint size = backend.ScreenSize();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const tv::TScreenCell& cell = backend.Cell(x, y);
            // A continuation cell of a wide character holds no character of its own.
            if (cell.width == 0)
                continue;
            Require(!IsControl(cell.ch) || cell.ch == 0);
            const tv::CellGlyph glyph = tv::GlyphOf(cell, size.x - x);
            for (const wchar_t w : glyph.text)
                Require(w == 0 || !IsControl(static_cast<char32_t>(w)));
        }
    }
}

// What the client writes goes out as one line each: a server must not be able to smuggle a
// line end into a reply and so send a command of its own choosing.
void CheckReplies(support::FakeTcpDriver& driver) {
    for (const std::string& line : driver.TakeWritten())
        Require(line.find_first_of("\r\n") == std::string::npos);
}

// Runs receive steps until the driver has no line left; each step reads at most one line, so
// the number of steps is bounded by the bytes queued.
void ReceiveAll(support::FakeTcpDriver& driver, std::size_t bound) {
    std::size_t steps = 0;
    while (driver.HasUnreadLines()) {
        irc::ReceiveStep();
        Require(++steps <= bound);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Glyph widths come from the locale, as in the program.
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    // Each input starts from a clean program-wide state, so a line the last one left half read
    // cannot become the start of this one. The fake clock stands still, so the same input
    // always takes the same path. Narrow screens make the windows wrap text at small widths.
    support::HeadlessApp<> h({(options & 1) != 0 ? 20 : 40, (options & 2) != 0 ? 8 : 12});
    support::FakeTcpDriver& driver = h.driver;
    support::CountingSpeaker speaker;
    platform::installSpeaker(&speaker);
    windows::TSessionRoutes routes;
    irc::installDesktopPort(&routes);
    irc::NickName = "me";
    irc::DebugMode = (options & 4) != 0;
    irc::IrcSocket.Handle = support::FakeTcpDriver::Handle;
    // Drawing the desktop again for every window inserted would cost most of the run; it is
    // drawn once the windows stand, and then on every line as in the program.
    tv::TProgram::deskTop->Hide();
    windows::OpenSessionWindow("IRC session", "");
    windows::OpenSessionWindow("#chan", "#chan");
    windows::OpenSessionWindow("Query session from bob", "bob");
    windows::OpenSessionWindow("Listing window", "$list");

    tv::TProgram::deskTop->Show();

    net::LineBuffer lines(256);
    lines.Append(stream);
    std::array<char, 1024> piece{};
    for (;;) {
        const net::LineBuffer::Piece p = lines.TakeLine(piece, piece.size());
        if (!p.decided)
            break;
        driver.AddLine(std::string_view(piece.data(), p.count));
        ReceiveAll(driver, p.count + 2);
        CheckReplies(driver);
    }
    const std::size_t rest = lines.TakeRest(piece, piece.size());
    if (rest > 0) {
        driver.AddLine(std::string_view(piece.data(), rest));
        ReceiveAll(driver, rest + 2);
        CheckReplies(driver);
    }

    // Each window, brought to the front in turn, draws what it was given.
    const std::vector<tv::TView*> windows = tv::TProgram::deskTop->SubViews();
    for (tv::TView* w : windows) {
        w->MakeFirst();
        h.app->FlushScreen();
        CheckScreen(*h.backend);
    }

    // The server hangs up: the next step reports the end of the connection.
    driver.CloseByPeer();
    irc::ReceiveStep();
    platform::installSpeaker(nullptr);
    return 0;
}
