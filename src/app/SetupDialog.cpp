#include "app/SetupDialog.h"

#include "app/Params.h"
#include "app/PortCheck.h"
#include "base/TextUtil.h"
#include "irc/CurrentNick.h"
#include "irc/Outgoing.h"
#include "irc/Settings.h"
#include "tv/Button.h"
#include "tv/Desktop.h"
#include "tv/Dialog.h"
#include "tv/InputLine.h"
#include "tv/Label.h"
#include "tv/MsgBox.h"
#include "tv/Program.h"

#include <cctype>
#include <memory>
#include <string>

namespace app {
namespace {

// The setup dialog refuses Ok while the host's port is bad, so such a port is never saved:
// the user is told why and put back in the host field.
class TSetupDialog final : public tv::TDialog {
public:
    using tv::TDialog::TDialog;

    tv::TInputLine* Host = nullptr;

    bool Valid(std::uint16_t command) override {
        if (command == tv::cmOK && Host) {
            if (std::string problem = PortProblem(Host->Data); !problem.empty()) {
                problem[0] =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
                tv::MessageBox(problem + ".", tv::mfError | tv::mfOKButton);
                Host->Select();
                return false;
            }
        }
        return tv::TDialog::Valid(command);
    }
};

} // namespace

tv::TInputLine* AddSetupField(tv::TDialog& dialog, int x, int y, int width, int maxLen,
                              std::string_view label, const base::String& value) {
    // The label's length counts its "~" markers, as the layout of the fields was made with them.
    const int labelLength = static_cast<int>(label.size());
    auto* input =
        new tv::TInputLine(tv::TRect(x + labelLength, y, x + labelLength + width, y + 1), maxLen);
    input->SetText(value.view());
    dialog.Insert(input);
    dialog.Insert(new tv::TLabel(tv::TRect(x, y, x + labelLength, y + 1), label, input));
    return input;
}

void SetupDialog(bool connected) {
    tv::TRect bounds = tv::TProgram::deskTop->GetExtent();
    bounds.grow(-5, -5);
    auto dialog = std::make_unique<TSetupDialog>(bounds, "IRC setup");

    tv::TInputLine* host = AddSetupField(*dialog, 1, 1, 40, 255, "~I~RC Host ", irc::IrcHost);
    tv::TInputLine* user = AddSetupField(*dialog, 1, 2, 40, 255, "~N~ame     ", irc::UserName);
    tv::TInputLine* full = AddSetupField(*dialog, 1, 3, 40, 255, "~F~ull name", irc::FullName);
    tv::TInputLine* nick = AddSetupField(*dialog, 1, 4, 40, 255, "Nic~k~ name", irc::NickName);
    dialog->Host = host;

    tv::TRect r = dialog->GetExtent();
    r.grow(-2, -2);
    r.a.y = r.b.y - 2;
    r.b.x = r.a.x + 10;
    dialog->Insert(new tv::TButton(r, "~O~k", tv::cmOK, tv::bfDefault));
    r.move(10, 0);
    dialog->Insert(new tv::TButton(r, "Cancel", tv::cmCancel, tv::bfNormal));
    host->Select();

    if (tv::TProgram::deskTop->ExecView(dialog.get()) != tv::cmOK)
        return;
    // A new server is logged in to afresh, with the new nick.
    const bool sameServer = base::SameName(host->Data, irc::IrcHost.view());
    const bool nickChanged = nick->Data != irc::CurrentNick();
    irc::UserName = user->Data;
    irc::FullName = full->Data;
    irc::NickName = nick->Data;
    if (connected && sameServer && nickChanged)
        irc::SendNick(irc::NickName);
    irc::IrcHost = host->Data;
    if (const std::string problem = SaveParams(); !problem.empty())
        tv::MessageBox(problem, tv::mfError | tv::mfOKButton);
}

} // namespace app
