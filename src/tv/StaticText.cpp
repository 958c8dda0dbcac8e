#include "tv/StaticText.h"

#include "base/TextWidth.h"

#include <algorithm>

namespace tv {

namespace {

constexpr char centreMark = '\x03';

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

void AddLine(std::string_view line, int width, bool centred, std::vector<TTextLine>& out) {
    if (centred)
        line = TrimRight(line);
    const int indent = centred ? std::max(0, (width - base::TextWidth(line)) / 2) : 0;
    out.push_back({indent, std::string(line)});
}

// Splits one paragraph (no line breaks in it) into lines that fit `width` columns.
void WrapParagraph(std::string_view para, int width, bool centred, std::vector<TTextLine>& out) {
    while (base::TextWidth(para) > width) {
        const std::size_t fit = base::BytesThatFit(para, width);
        // Break at the last blank that still fits; a blank right after the fitting part counts,
        // since the word before it fits whole.
        const std::size_t blank = para.substr(0, fit + 1).rfind(' ');
        std::size_t cut = fit;
        if (blank != std::string_view::npos) {
            std::size_t end = blank;
            while (end > 0 && para[end - 1] == ' ')
                --end; // the run of blanks at the break belongs to neither line
            if (end > 0)
                cut = end;
        }
        if (cut == 0)
            cut = base::NextCharStart(para, 0); // one character wider than the line: show it anyway
        AddLine(para.substr(0, cut), width, centred, out);
        para.remove_prefix(cut);
        // The blanks at a wrap point are consumed by the break.
        while (!para.empty() && para.front() == ' ')
            para.remove_prefix(1);
        if (para.empty())
            return;
    }
    AddLine(para, width, centred, out);
}

} // namespace

std::vector<TTextLine> LayoutStaticText(std::string_view text, int width) {
    std::vector<TTextLine> lines;
    if (width <= 0)
        return lines;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !IsLineBreak(text[end]))
            ++end;
        std::string_view para = text.substr(pos, end - pos);
        const bool centred = !para.empty() && para.front() == centreMark;
        if (centred)
            para.remove_prefix(1);
        WrapParagraph(para, width, centred, lines);
        if (end >= text.size())
            break;
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

void TStaticText::Draw() {
    const TColorAttr color = MapColor(1);
    const std::vector<TTextLine> lines = LayoutStaticText(GetText(), Size.x);
    TDrawBuffer b;
    for (int y = 0; y < Size.y; ++y) {
        b.MoveChar(0, U' ', color, Size.x);
        if (y < static_cast<int>(lines.size())) {
            const TTextLine& line = lines[static_cast<std::size_t>(y)];
            b.MoveStr(line.Indent, line.Text, color, Size.x - line.Indent);
        }
        WriteLine(0, y, Size.x, 1, b);
    }
}

const TPalette& TStaticText::GetPalette() const {
    static const TPalette palette("\x06");
    return palette;
}

} // namespace tv
